/*
 * Puts the results of a run into translated words. StatusText and ResultLine choose a text by the
 * kind of one row's RowResult, short for the list and with the full path for the card, while
 * RunSummary counts the outcomes in a whole RunReport through CountOf. Nothing here keeps state
 * between calls.
 */
#include "window/RunResults.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

namespace {

// Serves only to give tr() its context: translations are looked up under this name, so renaming it
// would orphan them.
struct RunResults {
    Q_DECLARE_TR_FUNCTIONS(RunResults)
};

// An outcome counts once if it equals one in the list, so a value listed twice adds nothing. An
// empty report gives 0.
int CountOf(const RunReport& report, std::initializer_list<ItemOutcome> outcomes)
{
    return int(std::count_if(report.outcomes.begin(), report.outcomes.end(), [&](ItemOutcome o) {
        return std::find(outcomes.begin(), outcomes.end(), o) != outcomes.end();
    }));
}

}  // namespace

QString StatusText(const PairEntry& row, const RowResult& result)
{
    // Tested before the result, so a row that is invalid now says so even if an earlier run
    // processed it.
    if (!row.m_bValid)
        return RunResults::tr("Source invalid");
    switch (result.kind) {
    // A row without a result leaves the switch and ends as "Pending" below.
    case RowResult::Kind::None: break;
    case RowResult::Kind::Processed: {
        // What the user must know of the file follows: padding, a source that changed, clipping.
        // The column cuts a long line; the card and the row's description have it whole.
        const QString name = QFileInfo(result.writtenPath).fileName();
        return WithNotes(name.isEmpty() ? RunResults::tr("Processed") : RunResults::tr("Processed: %1").arg(name),
                         result);
    }
    case RowResult::Kind::Failed: return RunResults::tr("Failed: %1").arg(result.reason);
    case RowResult::Kind::Cancelled: return RunResults::tr("Cancelled");
    case RowResult::Kind::NotWritten: return RunResults::tr("Not written: %1").arg(result.reason);
    }
    return RunResults::tr("Pending");
}

QString ResultLine(const RowResult& result)
{
    switch (result.kind) {
    case RowResult::Kind::None: break;
    case RowResult::Kind::Processed:
        return WithNotes(result.writtenPath.isEmpty()
                             ? RunResults::tr("Last run: processed")
                             : RunResults::tr("Last run: processed, written as %1").arg(result.writtenPath),
                         result);
    case RowResult::Kind::Failed: return RunResults::tr("Last run: failed - %1").arg(result.reason);
    case RowResult::Kind::Cancelled: return RunResults::tr("Last run: cancelled while it was written");
    case RowResult::Kind::NotWritten: return RunResults::tr("Last run: not written - %1").arg(result.reason);
    }
    return {};
}

QString RunSummary(const RunReport& report)
{
    // Empty text tells a run that never started from one that wrote nothing, which still reads "0
    // written".
    if (report.refusedToStart)
        return {};
    const int failed = CountOf(report, {ItemOutcome::Failed});
    const int cancelled = CountOf(report, {ItemOutcome::Discarded});
    const int kept = CountOf(report, {ItemOutcome::Kept});
    const int notWritten = CountOf(report, {ItemOutcome::NotReached});
    const int invalid = CountOf(report, {ItemOutcome::Invalid});
    // The written count stands even at zero; the other parts appear only above it. Outcomes
    // Written, Written, Failed with padded at 1 give "2 written, 1 padded, 1 failed".
    QStringList parts{RunResults::tr("%n written", "", CountOf(report, {ItemOutcome::Written}))};
    // Padded and clipped come from the report's own counters, not from its outcomes.
    if (report.padded > 0)
        parts << RunResults::tr("%n padded", "", report.padded);
    if (report.clipped > 0)
        parts << RunResults::tr("%n clipped", "", report.clipped);
    if (failed > 0)
        parts << RunResults::tr("%n failed", "", failed);
    if (cancelled > 0)
        parts << RunResults::tr("%n cancelled", "", cancelled);
    if (kept > 0)
        parts << RunResults::tr("%n kept", "", kept);
    if (notWritten > 0)
        parts << RunResults::tr("%n not written", "", notWritten);
    if (invalid > 0)
        parts << RunResults::tr("%n invalid", "", invalid);
    return parts.join(QStringLiteral(", "));
}

/*
 * Makes the results of rows the run left unwritten, and puts a result's notes and clip count into
 * translated words.
 */
#include "pairs/RowResult.h"

#include "platform/NumberText.h"

#include <QCoreApplication>

namespace {

// Gives these functions a translation context, as RowResult is no QObject with a tr() of its own.
struct RowResultText {
    Q_DECLARE_TR_FUNCTIONS(RowResultText)
};

}  // namespace

RowResult RowResult::Kept()
{
    return {Kind::NotWritten, {}, RowResultText::tr("an existing file was kept"), 0, {}};
}

RowResult RowResult::NotReached()
{
    return {Kind::NotWritten, {}, RowResultText::tr("the run was stopped"), 0, {}};
}

QString ClippedSamplesText(std::uint64_t count)
{
    if (count == 1)
        return RowResultText::tr("1 sample clipped");
    return RowResultText::tr("%1 samples clipped").arg(FormatNumber(std::int64_t(count)));
}

QString WithNotes(const QString& text, const RowResult& result)
{
    QStringList parts{text};
    parts += result.notes;
    // With no notes and a count of 0, text comes back unchanged.
    if (result.clippedSamples > 0)
        parts << ClippedSamplesText(result.clippedSamples);
    return parts.join(RowResultText::tr(", "));
}

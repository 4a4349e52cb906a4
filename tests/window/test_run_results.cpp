#include "tests/common/QtPrinting.h"
#include "window/FileCards.h"
#include "window/RunResults.h"

#include <gtest/gtest.h>

namespace {

using Kind = RowResult::Kind;

TEST(RunResults, TheSummarySaysWhatWasWrittenThenEachOtherKind)
{
    using O = ItemOutcome;
    const struct {
        const char* name;
        std::vector<ItemOutcome> outcomes;
        const char* summary;
        int padded = 0;
        int clipped = 0;
    } cases[] = {
        {"all written", {O::Written, O::Written}, "2 written"},
        {"one", {O::Written}, "1 written"},
        {"nothing to write", {}, "0 written"},
        {"every kind, in a fixed order",
         {O::Invalid, O::NotReached, O::Discarded, O::Failed, O::Written, O::Kept, O::Invalid},
         "1 written, 1 failed, 1 cancelled, 1 kept, 1 not written, 2 invalid"},
        {"failures and invalid rows",
         {O::Written, O::Failed, O::Invalid, O::Invalid},
         "1 written, 1 failed, 2 invalid"},
        {"written with padding and clipping",
         {O::Written, O::Written, O::Written},
         "3 written, 1 padded, 2 clipped",
         1,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunReport report;
        report.outcomes = c.outcomes;
        report.padded = c.padded;
        report.clipped = c.clipped;
        EXPECT_EQ(RunSummary(report), QLatin1String(c.summary));
    }
    // The box said why the run never started; no count would be true.
    RunReport refused;
    refused.refusedToStart = true;
    refused.outcomes = {O::NotReached};
    EXPECT_TRUE(RunSummary(refused).isEmpty());
}

TEST(RunResults, EachResultHasItsStatusAndItsCardLine)
{
    PairEntry valid;
    valid.m_bValid = true;
    PairEntry invalid;
    const struct {
        RowResult result;
        const char* status;
        const char* line;
    } cases[] = {
        {RowResult::Of(Kind::None), "Pending", ""},
        {RowResult::Processed(QString()), "Processed", "Last run: processed"},
        {RowResult::Processed(QStringLiteral("/out/elsewhere/Take 2.wav")), "Processed: Take 2.wav",
         "Last run: processed, written as /out/elsewhere/Take 2.wav"},
        {RowResult::Processed(QString(), 1204), "Processed, 1,204 samples clipped",
         "Last run: processed, 1,204 samples clipped"},
        {RowResult::Processed(QStringLiteral("/out/Take 3.wav"), 1), "Processed: Take 3.wav, 1 sample clipped",
         "Last run: processed, written as /out/Take 3.wav, 1 sample clipped"},
        {RowResult::Failed(QStringLiteral("its right half is gone")), "Failed: its right half is gone",
         "Last run: failed - its right half is gone"},
        {RowResult::Of(Kind::Cancelled), "Cancelled", "Last run: cancelled while it was written"},
        {RowResult::Kept(), "Not written: an existing file was kept",
         "Last run: not written - an existing file was kept"},
        {RowResult::NotReached(), "Not written: the run was stopped", "Last run: not written - the run was stopped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(StatusText(valid, c.result), QLatin1String(c.status));
        EXPECT_EQ(StatusText(invalid, c.result), QStringLiteral("Source invalid"));
        EXPECT_EQ(ResultLine(c.result), QLatin1String(c.line));
        const QString card = FileDetailCard(valid, c.result);
        if (*c.line)
            EXPECT_TRUE(card.contains(QStringLiteral("<b>%1</b></td>").arg(QLatin1String(c.line))))
                << card.toStdString();
        else
            EXPECT_FALSE(card.contains(QStringLiteral("Last run"))) << card.toStdString();
    }
}

}  // namespace

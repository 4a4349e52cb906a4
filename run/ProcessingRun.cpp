#include "run/ProcessingRun.h"

#include "run/Sizes.h"
#include "pairs/PathText.h"
#include "platform/MessageBox.h"

#include <QFileInfo>

namespace {

constexpr qsizetype kShortPathLength = 50;

// The pair's progress shown in its item.
class ItemProgress : public WriteObserver {
public:
    ItemProgress(RunView& view, int item) : m_view(view), m_item(item) {}
    void ShowBar() override { m_view.ShowItemBar(m_item); }
    void SetBarPercent(int percent) override { m_view.SetItemBarPercent(m_item, percent); }
    void HideBar() override { m_view.HideItemBar(m_item); }
    void Pump() override { m_view.Pump(); }

private:
    RunView& m_view;
    int m_item;
};

}  // namespace

bool RunReport::AllWritten() const
{
    return !destinationMissing && !notEnoughSpace && !cancelled && !outputFailed
        && std::all_of(outcomes.begin(), outcomes.end(), [](ItemOutcome o) { return o == ItemOutcome::Written; });
}

int RunReport::SkippedCount() const
{
    return int(std::count(outcomes.begin(), outcomes.end(), ItemOutcome::NotReached));
}

SourceFiles::SourceFiles(const std::vector<PairEntry>& rows)
{
    auto add = [this](const QString& path) {
        if (const std::optional<platform::FileIdentity> identity = platform::IdentityOf(path))
            m_sources.insert(*identity, path);
    };
    for (const PairEntry& row : rows) {
        if (row.m_bLeftFound)
            add(row.GetLeftPath());
        if (row.m_bRightFound)
            add(row.GetRightPath());
    }
}

QString SourceFiles::SourceAt(const QString& path) const
{
    const std::optional<platform::FileIdentity> identity = platform::IdentityOf(path);
    return identity ? m_sources.value(*identity) : QString();
}

QString MakeOutputPath(const PairEntry& pair, const QString& destination)
{
    return JoinPath(destination, FileNameOf(pair.m_strOutputName));
}

QString ShortenPath(const QString& text, qsizetype maximum)
{
    if (text.size() <= maximum)
        return text;
    const qsizetype keep = (maximum - 3) / 2;
    return text.left(keep) + QStringLiteral("...") + text.right(keep);
}

QString OverwriteMessage(const QString& outputPath)
{
    return ShortenPath(outputPath, kShortPathLength) + QStringLiteral(" already exists!");
}

void ProcessingRun::CancelRun()
{
    m_bRunCancelled = true;
    m_leftSource.m_bCancelRequested = true;
}

WriteResult ProcessingRun::WritePair(const PairEntry& pair, const QString& outputPath, int item, RunView& view)
{
    CWaveFile rightSource;
    m_leftSource.SetFileName(pair.GetLeftPath());
    rightSource.SetFileName(pair.GetRightPath());
    ItemProgress progress(view, item);
    return m_leftSource.WriteInterleaved(rightSource, outputPath, progress);
}

RunReport ProcessingRun::Run(const std::vector<PairEntry>& rows, const QString& destination,
                             std::uint64_t requiredSize, RunView& view)
{
    m_bBusy = true;
    RunReport report;
    const int count = view.ItemCount();
    report.outcomes.assign(size_t(count), ItemOutcome::NotReached);

    // A folder that is not there has no free bytes, but "not enough space" would mislead.
    const bool destinationExists = QFileInfo(destination).isDir();
    std::uint64_t freeBytes = 0;  // stays 0 when it cannot be determined
    if (destinationExists)
        GetFreeSpace(destination, freeBytes);
    if (!destinationExists) {
        platform::ShowMessage(QStringLiteral("The destination folder does not exist:\n%1").arg(destination));
        report.destinationMissing = true;
    } else if (requiredSize > freeBytes) {
        platform::ShowMessage(QStringLiteral("There's not enough disk space on the destination drive\n\r"
                                             " - it only has %1 bytes available.")
                                  .arg(FormatNumber(std::int64_t(freeBytes))));
        report.notEnoughSpace = true;
    } else {
        const SourceFiles sources(rows);
        bool yesToAll = false;
        bool stopRun = false;
        for (int item = 0; item < count; ++item) {
            view.SetItemBold(item, true);
            if (item > 0)
                view.SetItemBold(item - 1, false);
            view.EnsureItemVisible(item);

            const PairEntry& pair = rows.at(size_t(view.GetRowData(item)));
            if (!pair.m_bValid) {
                report.outcomes[size_t(item)] = ItemOutcome::Invalid;
                continue;
            }
            if (m_bRunCancelled)
                continue;

            QString outputPath = MakeOutputPath(pair, destination);
            // Replacing it would destroy a file the list reads, maybe before its own pair is written.
            if (const QString source = sources.SourceAt(outputPath); !source.isEmpty()) {
                platform::ShowMessage(QStringLiteral("%1 was not written: it is the source file %2.").arg(outputPath, source));
                report.outcomes[size_t(item)] = ItemOutcome::Failed;
                continue;
            }
            bool renamed = false;
            if (!yesToAll && QFileInfo::exists(outputPath)) {
                switch (view.AskOverwrite(outputPath)) {
                case OverwriteChoice::YesToAll: yesToAll = true; break;
                case OverwriteChoice::Yes: break;
                case OverwriteChoice::Rename:
                    if (const std::optional<QString> chosen = view.AskNewName(outputPath)) {
                        if (const QString source = sources.SourceAt(*chosen); !source.isEmpty()) {
                            platform::ShowMessage(
                                QStringLiteral("%1 is the source file %2 and can't be replaced.").arg(*chosen, source));
                            stopRun = true;
                        } else {
                            outputPath = *chosen;
                            renamed = true;
                        }
                    } else {
                        stopRun = true;
                    }
                    break;
                default: stopRun = true; break;
                }
            }
            if (stopRun) {
                report.outcomes[size_t(item)] = ItemOutcome::Declined;
                break;
            }

            switch (WritePair(pair, outputPath, item, view)) {
            case WriteResult::Written:
                view.ItemProcessed(item, outputPath, renamed);
                report.outcomes[size_t(item)] = ItemOutcome::Written;
                break;
            case WriteResult::Cancelled:
                // The file was discarded; its item stays as it was.
                report.outcomes[size_t(item)] = ItemOutcome::Discarded;
                report.discardedOutput = outputPath;
                break;
            case WriteResult::NotWritten: report.outcomes[size_t(item)] = ItemOutcome::Failed; break;
            case WriteResult::OutputFailed:
                // A full or failing disk would fail every later file too: one message is enough.
                report.outcomes[size_t(item)] = ItemOutcome::Failed;
                report.outputFailed = true;
                stopRun = true;
                break;
            }
            if (stopRun)
                break;
        }
        if (stopRun) {
            for (int item = 0; item < count; ++item)
                view.SetItemBold(item, false);
        } else if (count > 0) {
            view.SetItemBold(count - 1, false);
        }
    }

    m_leftSource.CloseSource();
    m_leftSource.m_bCancelRequested = false;
    report.cancelled = m_bRunCancelled;
    m_bRunCancelled = false;
    m_bBusy = false;
    return report;
}

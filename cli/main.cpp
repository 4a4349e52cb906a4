// braidwell-cli: joins split mono WAV files into stereo files from the command line.

#include "run/Sizes.h"
#include "cli/ConsoleView.h"
#include "pairs/DropIntake.h"
#include "pairs/InvalidReason.h"
#include "pairs/JobList.h"
#include "platform/MessageBox.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <cstdio>

namespace {

enum ExitCode { kAllWritten = 0, kNotAllWritten = 1, kUsageError = 2, kInterrupted = 130 };

void PrintError(const QString& text)
{
    std::fprintf(stderr, "braidwell-cli: %s\n", text.toLocal8Bit().constData());
}

void OnInterrupt(int)
{
    ConsoleView::s_interrupted = 1;
}

// No SA_RESTART: Ctrl-C must also break a read from the terminal.
void CatchInterrupt()
{
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
}

// What the run will do with one row, as far as can be known before it starts.
struct RowPlan {
    QString status;
    bool runsThrough = true;  // false: the row is not written, or stops a run that has no terminal
};

RowPlan PlanRow(const PairEntry& row, const QString& destination, const SourceFiles& sources, bool yes)
{
    if (!row.m_bValid)
        return {QStringLiteral("Source invalid: ") + DescribeInvalidRow(row), false};
    const QString outputPath = MakeOutputPath(row, destination);
    if (const QString source = sources.SourceAt(outputPath); !source.isEmpty())
        return {QStringLiteral("Refused: the output would replace the source file %1").arg(source), false};
    if (QFileInfo::exists(outputPath)) {
        if (yes)
            return {QStringLiteral("Pending, exists: would replace")};
        return {QStringLiteral("Pending, exists: would ask"), false};
    }
    return {QStringLiteral("Pending")};
}

// Prints every row with what the run will do; returns whether a run without a terminal
// would write every row.
bool PrintJobList(const JobList& jobs, const QString& destination, bool yes, bool quiet)
{
    const SourceFiles sources(jobs.Rows());
    bool allRunThrough = true;
    for (int index : jobs.DisplayOrder()) {
        const PairEntry& row = jobs.Rows().at(size_t(index));
        const RowPlan plan = PlanRow(row, destination, sources, yes);
        allRunThrough = allRunThrough && plan.runsThrough;
        if (quiet)
            continue;
        const QString channels = row.m_bValid ? QString::number(row.m_nChannels) : QStringLiteral("-");
        const QString line = QStringLiteral("%1  %2  %3").arg(row.m_strOutputName, -32).arg(channels, 2).arg(plan.status);
        std::printf("%s\n", line.toLocal8Bit().constData());
    }
    return allRunThrough;
}

// Says what Ctrl-C left undone.
void ReportInterruption(const RunReport& report)
{
    QString text = QStringLiteral("interrupted");
    if (!report.discardedOutput.isEmpty())
        text += QStringLiteral(": the unfinished %1 was discarded").arg(report.discardedOutput);
    const int skipped = report.SkippedCount();
    text += skipped == 1 ? QStringLiteral("; 1 more pair was not written") : QStringLiteral("; %1 more pairs were not written").arg(skipped);
    PrintError(text);
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("braidwell-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRAIDWELL_VERSION));
    platform::SetMessageHandler([](const platform::Message& message) { PrintError(platform::MessageLine(message)); });

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Joins split mono WAV files (Name L.wav + Name R.wav, or Name.L.wav + Name.R.wav)\n"
                       "into interleaved stereo WAV files (Name.wav)."));
    const QCommandLineOption destinationOption({QStringLiteral("d"), QStringLiteral("destination")},
                                               QStringLiteral("Write the stereo files into <folder>."),
                                               QStringLiteral("folder"));
    const QCommandLineOption yesOption({QStringLiteral("y"), QStringLiteral("yes")},
                                       QStringLiteral("Replace existing files without asking."));
    const QCommandLineOption dryRunOption({QStringLiteral("n"), QStringLiteral("dry-run")},
                                          QStringLiteral("List the pairs and the sizes; write nothing."));
    const QCommandLineOption quietOption({QStringLiteral("q"), QStringLiteral("quiet")},
                                         QStringLiteral("Print neither the list nor progress."));
    parser.addOptions({destinationOption, yesOption, dryRunOption, quietOption});
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("paths"),
                                 QStringLiteral("Either half of each pair, or folders holding \"Name L.wav\" files."),
                                 QStringLiteral("PATH..."));

    if (!parser.parse(QCoreApplication::arguments())) {
        PrintError(parser.errorText());
        return kUsageError;
    }
    if (parser.isSet(helpOption)) {
        std::printf("%s", parser.helpText().toLocal8Bit().constData());
        return kAllWritten;
    }
    if (parser.isSet(versionOption)) {
        std::printf("braidwell-cli %s\n", BRAIDWELL_VERSION);
        return kAllWritten;
    }
    if (!parser.isSet(destinationOption) || parser.value(destinationOption).isEmpty()) {
        PrintError(QStringLiteral("no destination folder: give one with -d FOLDER (see --help)"));
        return kUsageError;
    }
    if (parser.positionalArguments().isEmpty()) {
        PrintError(QStringLiteral("no path: name the WAV files or folders to join (see --help)"));
        return kUsageError;
    }
    const bool quiet = parser.isSet(quietOption);
    const QString destination = QDir::cleanPath(QFileInfo(parser.value(destinationOption)).absoluteFilePath());

    QStringList items;
    for (const QString& path : parser.positionalArguments())
        items << QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const DropIntake intake = CollectDroppedPaths(items);
    for (const RefusedItem& refused : intake.refused)
        PrintError(QStringLiteral("%1 %2").arg(refused.item, refused.reason));
    for (const QString& folder : intake.foldersWithoutLeftHalves)
        PrintError(QStringLiteral("no \"* L.wav\" files in %1 (folders are searched for the \"Name L.wav\" halves "
                                  "only; name other halves one by one)")
                       .arg(folder));
    const bool everyItemTaken = intake.refused.isEmpty() && intake.foldersWithoutLeftHalves.isEmpty();

    JobList jobs;
    jobs.m_arrNewPaths = intake.paths;
    jobs.RemoveDuplicatePaths();
    jobs.AddNewPaths();

    const std::uint64_t required = ComputeRequiredSize(jobs.Rows(), jobs.Cache());
    std::uint64_t available = 0;
    const bool destinationExists = QFileInfo(destination).isDir();
    if (destinationExists)
        GetFreeSpace(destination, available);
    const bool yes = parser.isSet(yesOption);
    const bool runsThrough = PrintJobList(jobs, destination, yes, quiet);
    if (!quiet) {
        std::printf("Required:  %s bytes\nAvailable: %s bytes\n", FormatNumber(std::int64_t(required)).toLocal8Bit().constData(),
                    FormatNumber(std::int64_t(available)).toLocal8Bit().constData());
        std::fflush(stdout);
    }
    if (!destinationExists) {
        PrintError(QStringLiteral("the destination %1 is not an existing folder").arg(destination));
        return kNotAllWritten;
    }
    // The status that a run without a terminal would end with.
    if (parser.isSet(dryRunOption))
        return runsThrough && everyItemTaken && required <= available ? kAllWritten : kNotAllWritten;

    CatchInterrupt();
    ProcessingRun run;
    ConsoleView view(jobs, run, {yes, quiet});
    const RunReport report = run.Run(jobs.Rows(), destination, required, view);
    if (ConsoleView::s_interrupted) {
        ReportInterruption(report);
        return kInterrupted;
    }
    return report.AllWritten() && everyItemTaken ? kAllWritten : kNotAllWritten;
}

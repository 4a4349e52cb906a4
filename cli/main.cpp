// braidwell-cli: joins split mono WAV files into stereo files from the command line.

#include "app/Sizes.h"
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

void PrintJobList(const JobList& jobs)
{
    for (int row : jobs.DisplayOrder()) {
        const PairEntry& entry = jobs.Rows().at(size_t(row));
        const QString channels = entry.m_bValid ? QString::number(entry.m_nChannels) : QStringLiteral("-");
        QString line = QStringLiteral("%1  %2  %3")
                           .arg(entry.m_strOutputName, -32)
                           .arg(channels, 2)
                           .arg(entry.m_bValid ? QStringLiteral("Pending") : QStringLiteral("Source invalid"));
        if (!entry.m_bValid)
            line += QStringLiteral(": ") + DescribeInvalidRow(entry);
        std::printf("%s\n", line.toLocal8Bit().constData());
    }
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
    for (const QString& refused : intake.refused)
        PrintError(QStringLiteral("not a WAV file, a folder or a link to one: %1").arg(refused));

    JobList jobs;
    jobs.m_arrNewPaths = intake.paths;
    jobs.RemoveDuplicatePaths();
    jobs.AddNewPaths();

    const std::uint64_t required = ComputeRequiredSize(jobs.Rows(), jobs.Cache());
    std::uint64_t available = 0;
    const bool destinationExists = QFileInfo(destination).isDir();
    if (destinationExists)
        GetFreeSpace(destination, available);
    if (!quiet) {
        PrintJobList(jobs);
        std::printf("Required:  %s bytes\nAvailable: %s bytes\n", FormatNumber(std::int64_t(required)).toLocal8Bit().constData(),
                    FormatNumber(std::int64_t(available)).toLocal8Bit().constData());
        std::fflush(stdout);
    }
    if (!destinationExists) {
        PrintError(QStringLiteral("the destination %1 is not an existing folder").arg(destination));
        return kNotAllWritten;
    }
    const bool everyRowValid = jobs.InvalidCount() == 0 && intake.refused.isEmpty();
    if (parser.isSet(dryRunOption))
        return everyRowValid && required <= available ? kAllWritten : kNotAllWritten;

    CatchInterrupt();
    ProcessingRun run;
    ConsoleView view(jobs, run, {parser.isSet(yesOption), quiet});
    const RunReport report = run.Run(jobs.Rows(), destination, required, view);
    if (ConsoleView::s_interrupted)
        return kInterrupted;
    return report.AllWritten() && intake.refused.isEmpty() ? kAllWritten : kNotAllWritten;
}

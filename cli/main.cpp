// braidwell-cli: joins split mono WAV files into stereo files from the command line.

#include "cli/ConsoleView.h"
#include "pairs/DropIntake.h"
#include "pairs/InvalidReason.h"
#include "pairs/JobList.h"
#include "pairs/PathText.h"
#include "platform/MessageBox.h"
#include "platform/OpenFiles.h"
#include "platform/PathBytes.h"
#include "platform/StandardStreams.h"
#include "run/RunPlan.h"
#include "run/Sizes.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

// Translators see this file's texts under this name.
struct CommandLineText {
    Q_DECLARE_TR_FUNCTIONS(CommandLineText)
};

enum ExitCode { kAllWritten = 0, kNotAllWritten = 1, kUsageError = 2 };

// A process ended by a signal exits with 128 + its number, as the shell reports one.
int InterruptedExitCode(int signal)
{
    return 128 + signal;
}

void PrintError(const QString& text)
{
    std::fprintf(stderr, "braidwell-cli: %s\n", text.toLocal8Bit().constData());
}

void OnInterrupt(int signal)
{
    ConsoleView::s_interrupted = signal;
}

// Ctrl-C, a kill and a closed terminal alike end the run between blocks, the unfinished file
// discarded. No SA_RESTART: they must also break a read from the terminal.
void CatchInterrupt()
{
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

// What the run will do with a row, in the listing's words.
QString StatusOf(const RowPlan& row)
{
    switch (row.action) {
    case RowAction::Write:
        // A split that keeps its monos there writes the others.
        return row.keptPaths.isEmpty()
                   ? CommandLineText::tr("Pending")
                   : CommandLineText::tr("Pending, exists: would keep %1").arg(FileNamesText(row.keptPaths));
    case RowAction::Ask: return CommandLineText::tr("Pending, exists: would ask");
    case RowAction::Replace: return CommandLineText::tr("Pending, exists: would replace");
    case RowAction::Keep: return CommandLineText::tr("Exists: would keep");
    case RowAction::Invalid: return CommandLineText::tr("Source invalid: %1").arg(row.reason);
    case RowAction::Refused: return CommandLineText::tr("Refused: %1").arg(row.reason);
    }
    return {};
}

void PrintJobList(const JobList& jobs, const RunPlan& plan)
{
    for (const RowPlan& planned : plan.rows) {
        const PairEntry& row = jobs.Rows().at(size_t(planned.row));
        const QString channels = row.m_bValid ? QString::number(row.m_nChannels) : QStringLiteral("-");
        QStringList parts{StatusOf(planned)};
        if (const QString take = DescribeTake(row); !take.isEmpty())
            parts << take;
        const QString status = (parts + DescribeRowNotes(row)).join(QStringLiteral("; "));
        const QString line = QStringLiteral("%1  %2  %3").arg(row.m_strOutputName, -32).arg(channels, 2).arg(status);
        // A name with a line break in it must not break the listing's line.
        std::printf("%s\n", platform::VisibleText(line).toLocal8Bit().constData());
        // A set's members or a split's monos, one a line under it, in the order of its channels,
        // their sizes in a column.
        qsizetype nameWidth = 0;
        for (const SetMember& member : row.m_arrMembers)
            nameWidth = std::max(nameWidth, member.name.size());
        for (const MonoFile& mono : row.m_arrMonos)
            nameWidth = std::max(nameWidth, mono.name.size());
        const auto printMember = [&](const QString& label, const QString& name, std::uint64_t bytes) {
            const QString memberLine = CommandLineText::tr("    %1  %2  %3 bytes")
                                           .arg(label, -8)
                                           .arg(name, -int(nameWidth))
                                           .arg(FormatNumber(std::int64_t(bytes)));
            std::printf("%s\n", platform::VisibleText(memberLine).toLocal8Bit().constData());
        };
        for (const SetMember& member : row.m_arrMembers)
            printMember(MemberLabel(row, member), member.name, member.info.dataSize);
        // A split's monos, each with the samples it holds.
        for (const MonoFile& mono : row.m_arrMonos)
            printMember(MonoLabel(mono), mono.name, MonoOf(row.m_splitInfo).dataSize);
    }
    const QString available =
        plan.state.roomCounted ? CommandLineText::tr("%1 bytes").arg(FormatNumber(std::int64_t(plan.state.freeBytes)))
                               : CommandLineText::tr("not told by the file system");
    const QString sizes = CommandLineText::tr("Required:  %1 bytes\nAvailable: %2\n")
                              .arg(FormatNumber(std::int64_t(plan.requiredBytes)), available);
    std::fputs(sizes.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

// Without the listing (--quiet), the rows that will not be written are said all the same: each
// invalid one, and each the plan refuses where no run will say it; so are the files beside a
// take that it leaves out.
void SayRowsNotWritten(const JobList& jobs, const RunPlan& plan, bool dryRun)
{
    for (const RowPlan& planned : plan.rows) {
        const PairEntry& row = jobs.Rows().at(size_t(planned.row));
        if (planned.action == RowAction::Invalid || (dryRun && planned.action == RowAction::Refused))
            PrintError(platform::VisibleText(QStringLiteral("%1: %2").arg(row.m_strOutputName, StatusOf(planned))));
        for (const QString& note : DescribeUnjoined(row))
            PrintError(platform::VisibleText(QStringLiteral("%1: %2").arg(row.m_strOutputName, note)));
    }
}

QString SkippedText(int skipped)
{
    return skipped == 1 ? CommandLineText::tr("1 more file was not written")
                        : CommandLineText::tr("%1 more files were not written").arg(skipped);
}

// Says what Ctrl-C left undone.
void ReportInterruption(const RunReport& report)
{
    QString text = CommandLineText::tr("interrupted");
    if (!report.discardedSplit.isEmpty())
        text += CommandLineText::tr(": the unfinished monos of %1 were discarded")
                    .arg(platform::VisibleText(report.discardedSplit));
    else if (!report.discardedOutput.isEmpty())
        text +=
            CommandLineText::tr(": the unfinished %1 was discarded").arg(platform::VisibleText(report.discardedOutput));
    PrintError(CommandLineText::tr("%1; %2").arg(text, SkippedText(report.SkippedCount())));
}

// Says how many rows a run that stopped early (a full disk, Cancel, a refused go-on) left
// unwritten; the listing named each.
void ReportStop(const RunReport& report)
{
    if (const int skipped = report.SkippedCount(); skipped > 0)
        PrintError(SkippedText(skipped));
}

// What became, or would become, of the unfinished files that killed runs left in the destination,
// and of the monos of a split killed while they took their names.
void ReportLeftovers(platform::LeftoverCount count, bool removed)
{
    const auto say = [](qsizetype number, const QString& one, const QString& many) {
        if (number == 1)
            PrintError(one);
        else if (number > 1)
            PrintError(many.arg(number));
    };
    say(count.files,
        removed ? CommandLineText::tr("removed 1 unfinished file left by an earlier run")
                : CommandLineText::tr("would remove 1 unfinished file left by an earlier run"),
        removed ? CommandLineText::tr("removed %1 unfinished files left by an earlier run")
                : CommandLineText::tr("would remove %1 unfinished files left by an earlier run"));
    say(count.monos,
        removed ? CommandLineText::tr("removed 1 mono of an unfinished split left by an earlier run")
                : CommandLineText::tr("would remove 1 mono of an unfinished split left by an earlier run"),
        removed ? CommandLineText::tr("removed %1 monos of an unfinished split left by an earlier run")
                : CommandLineText::tr("would remove %1 monos of an unfinished split left by an earlier run"));
}

struct Options {
    QCommandLineOption destination;
    QCommandLineOption yes;
    QCommandLineOption skipExisting;
    QCommandLineOption dryRun;
    QCommandLineOption quiet;
    QCommandLineOption plain;
    QCommandLineOption toPcm24;
    QCommandLineOption conventions;
};

Options DescribeOptions(QCommandLineParser& parser)
{
    Options options{
        {{QStringLiteral("d"), QStringLiteral("destination")},
         CommandLineText::tr("Write the joined and split files into <folder>."),
         CommandLineText::tr("folder")},
        {{QStringLiteral("y"), QStringLiteral("yes")}, CommandLineText::tr("Replace existing files without asking.")},
        {QStringLiteral("skip-existing"),
         CommandLineText::tr("Keep existing files without asking, and write the others.")},
        {{QStringLiteral("n"), QStringLiteral("dry-run")},
         CommandLineText::tr("List the pairs and sets and the sizes; write nothing.")},
        {{QStringLiteral("q"), QStringLiteral("quiet")}, CommandLineText::tr("Print neither the list nor progress.")},
        {QStringLiteral("plain"),
         CommandLineText::tr("Write the 44-byte header alone: no metadata of the recordings, no valid bits.")},
        {QStringLiteral("to-pcm24"),
         CommandLineText::tr("Write IEEE float sources as 24-bit PCM, with TPDF dither; PCM sources are written "
                             "as they are.")},
        {QStringLiteral("conventions"),
         CommandLineText::tr("Find files by these naming conventions only, a comma-separated list of %1 "
                             "(all of them unless given).")
             .arg(ConventionKeyList()),
         CommandLineText::tr("list")}};
    parser.addOptions({options.destination, options.yes, options.skipExisting, options.dryRun, options.quiet,
                       options.plain, options.toPcm24, options.conventions});
    return options;
}

// The argument an unknown option came from, as typed: most often a path that begins with "-".
QString UnknownOptionArgument(const QStringList& arguments)
{
    for (const QString& argument : arguments.mid(1)) {
        if (argument == u"--")
            break;
        if (!argument.startsWith(u'-') || argument == u"-")
            continue;
        QCommandLineParser alone;
        DescribeOptions(alone);
        alone.addHelpOption();
        alone.addVersionOption();
        alone.parse({arguments.first(), argument});
        if (!alone.unknownOptionNames().isEmpty())
            return argument;
    }
    return {};
}

// The bytes the system gave for each of the positional arguments, in their order.
QList<QByteArray> RawPositionalArguments(int argc, char* argv[], const QStringList& positionals)
{
    QList<QByteArray> raw;
    int next = 1;
    for (const QString& positional : positionals) {
        while (next < argc && QString::fromLocal8Bit(argv[next]) != positional)
            ++next;
        raw << (next < argc ? QByteArray(argv[next++]) : QFile::encodeName(positional));
    }
    return raw;
}

// The paths named, as the job list takes them; each one that gives no WAV file is said.
DropIntake TakePaths(const QList<QByteArray>& arguments, const ConventionChoice& conventions)
{
    QStringList items;
    QList<RefusedItem> unnamed;
    for (const QByteArray& raw : arguments) {
        const std::optional<QString> path = platform::DecodePath(raw);
        if (!path) {
            unnamed << UndecodableItem(raw);
            continue;
        }
        QString error;
        if (const std::optional<QString> absolute = SystemAbsolutePath(*path, &error))
            items << *absolute;
        else
            unnamed << UnresolvableItem(*path, error);
    }
    DropIntake intake = CollectDroppedPaths(items, conventions);
    intake.refused = unnamed + intake.refused;
    for (const RefusedItem& refused : std::as_const(intake.refused))
        PrintError(QStringLiteral("%1 %2").arg(platform::VisibleText(refused.item), refused.reason));
    for (const QString& folder : std::as_const(intake.foldersWithoutTakes))
        PrintError(CommandLineText::tr("no takes in %1: none of its files is named as a naming convention in force "
                                       "names them (%2)")
                       .arg(platform::VisibleText(folder), ConventionFormsText(conventions)));
    return intake;
}

// A listing lost to a full disk or a closed standard output fails the command, as it fails cp;
// the files written are said on standard error all the same.
int CloseStandardOutput(int code)
{
    const bool lost = std::ferror(stdout) != 0;
    errno = 0;
    if (std::fclose(stdout) == 0 && !lost)
        return code;
    const int error = errno;
    PrintError(error != 0 ? CommandLineText::tr("cannot write to standard output: %1")
                                .arg(QString::fromLocal8Bit(std::strerror(error)))
                          : CommandLineText::tr("cannot write to standard output"));
    return code == kAllWritten ? kNotAllWritten : code;
}

int RunCommand(int argc, char* argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("braidwell-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRAIDWELL_VERSION));
    platform::SetMessageHandler([](const platform::Message& message) { PrintError(platform::MessageLine(message)); });

    QCommandLineParser parser;
    parser.setApplicationDescription(
        CommandLineText::tr("Joins split mono WAV files (Name L.wav + Name R.wav, or Name.L.wav + Name.R.wav)\n"
                            "into interleaved stereo WAV files (Name.wav), and surround stems (Name.C.wav,\n"
                            "Name.LFE.wav, ...) or recorder tracks (Name_1.wav, Name_Tr1.wav, ...) into one\n"
                            "file of as many channels. A file of several channels named by itself is split\n"
                            "into mono files named so that they join again (Name.L.wav + Name.R.wav,\n"
                            "Name.C.wav, ..., or Name_1.wav, ...)."));
    const Options options = DescribeOptions(parser);
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("paths"),
                                 CommandLineText::tr("Any file of each pair or set, or folders of them; a file of "
                                                     "several channels, to split it."),
                                 CommandLineText::tr("PATH..."));

    if (!parser.parse(QCoreApplication::arguments())) {
        const QString argument = UnknownOptionArgument(QCoreApplication::arguments());
        if (argument.isEmpty())
            PrintError(parser.errorText().trimmed());
        else
            PrintError(CommandLineText::tr("unknown option \"%1\"; put -- before paths that begin with \"-\" "
                                           "(braidwell-cli -d FOLDER -- \"%1\")")
                           .arg(platform::VisibleText(argument)));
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
    if (!parser.isSet(options.destination) || parser.value(options.destination).isEmpty()) {
        PrintError(CommandLineText::tr("no destination folder: give one with -d FOLDER (see --help)"));
        return kUsageError;
    }
    if (parser.positionalArguments().isEmpty()) {
        PrintError(
            CommandLineText::tr("no path: name the WAV files or folders to join, or the files to split (see --help)"));
        return kUsageError;
    }
    ConventionChoice conventions = AllConventions();
    if (parser.isSet(options.conventions)) {
        const std::optional<ConventionChoice> chosen = ParseConventionKeys(parser.value(options.conventions));
        if (chosen && std::none_of(chosen->begin(), chosen->end(), [](bool on) { return on; })) {
            PrintError(CommandLineText::tr("--conventions names no naming convention; the conventions are %1")
                           .arg(ConventionKeyList()));
            return kUsageError;
        }
        if (!chosen) {
            PrintError(CommandLineText::tr("unknown naming convention in \"%1\"; the conventions are %2")
                           .arg(platform::VisibleText(parser.value(options.conventions)), ConventionKeyList()));
            return kUsageError;
        }
        conventions = *chosen;
    }
    if (parser.isSet(options.yes) && parser.isSet(options.skipExisting)) {
        PrintError(CommandLineText::tr("--yes replaces existing files and --skip-existing keeps them: give one"));
        return kUsageError;
    }
    const ExistingOutputs existing = parser.isSet(options.yes)            ? ExistingOutputs::Replace
                                     : parser.isSet(options.skipExisting) ? ExistingOutputs::Keep
                                                                          : ExistingOutputs::Ask;
    const bool quiet = parser.isSet(options.quiet);
    const OutputOptions outputOptions{parser.isSet(options.plain) ? HeaderStyle::Plain : HeaderStyle::KeepMetadata,
                                      parser.isSet(options.toPcm24)};
    QString error;
    const std::optional<QString> absoluteDestination = SystemAbsolutePath(parser.value(options.destination), &error);
    if (!absoluteDestination) {
        const RefusedItem refused = UnresolvableItem(parser.value(options.destination), error);
        PrintError(
            CommandLineText::tr("the destination %1 %2").arg(platform::VisibleText(refused.item), refused.reason));
        return kNotAllWritten;
    }
    const QString& destination = *absoluteDestination;
    // Said before anything is read or summed: nothing can be written without it.
    if (const QString problem = DestinationProblem(CheckDestination(destination), destination); !problem.isEmpty()) {
        platform::ShowMessage(problem);
        return kNotAllWritten;
    }

    const DropIntake intake = TakePaths(RawPositionalArguments(argc, argv, parser.positionalArguments()), conventions);
    JobList jobs;
    jobs.SetConventions(conventions);
    jobs.QueueIntake(intake);
    jobs.RemoveDuplicatePaths();
    jobs.AddNewPaths();
    for (const LeftOutPath& leftOut : jobs.LeftOut())
        PrintError(platform::VisibleText(DescribeLeftOut(leftOut)));
    const bool everyItemTaken =
        intake.refused.isEmpty() && intake.foldersWithoutTakes.isEmpty() && jobs.LeftOut().empty();

    // The listing and the dry run say what the run will meet, from the run's own plan.
    const RunPlan plan = PlanRun(jobs, destination, OutputGuard(jobs), existing, outputOptions);
    if (!quiet)
        PrintJobList(jobs, plan);
    else
        SayRowsNotWritten(jobs, plan, parser.isSet(options.dryRun));
    if (const platform::Message problem = plan.StartProblem(); !problem.text.isEmpty()) {
        platform::ShowMessage(problem.text, problem.detail);
        return kNotAllWritten;
    }
    // The status that a run without a terminal would end with.
    if (parser.isSet(options.dryRun)) {
        ReportLeftovers(plan.leftovers.Count(), false);
        return plan.RunsThrough() && everyItemTaken ? kAllWritten : kNotAllWritten;
    }

    CatchInterrupt();
    ProcessingRun run;
    run.SetOutputOptions(outputOptions);
    run.SetExistingOutputs(existing);
    ConsoleView view(jobs, run, {parser.isSet(options.yes), quiet});
    const RunReport report = run.Run(jobs, destination, view);
    ReportLeftovers({report.removedLeftovers, report.removedSplitMonos}, true);
    if (ConsoleView::s_interrupted) {
        ReportInterruption(report);
        return InterruptedExitCode(ConsoleView::s_interrupted);
    }
    ReportStop(report);
    // Kept at the user's word before the run, a file is as good as written.
    const bool done = existing == ExistingOutputs::Keep ? report.AllWrittenOrKept() : report.AllWritten();
    return done && everyItemTaken ? kAllWritten : kNotAllWritten;
}

}  // namespace

int main(int argc, char* argv[])
{
    platform::HoldStandardStreams();
    platform::RaiseOpenFileLimit();
    QCoreApplication app(argc, argv);
    return CloseStandardOutput(RunCommand(argc, argv));
}

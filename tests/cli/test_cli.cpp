/*
 * Runs the built braidwell-cli as a child process and checks its exit status, its output and the
 * files it leaves. Each test has a new temporary folder with in/ for sources and out/ for results;
 * Run starts programs in that folder, so a bare "in" or "out" among the arguments means these two.
 * Many tests give the same arguments with -n and then without, because the dry run has to foretell
 * the run, its exit status included. The audio written is read back through libsndfile, sox and
 * ffprobe, so it is judged by readers other than the program itself.
 */
#include "platform/NumberText.h"
#include "tests/common/IxmlTracks.h"
#include "tests/common/ProcessFiles.h"
#include "tests/common/QtPrinting.h"
#include "tests/common/SndfileReader.h"
#include "tests/common/WavBuilder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Whether the programs are built with AddressSanitizer (g++ says so by a macro, clang by a feature).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature is tested in a condition of its own: a preprocessor without __has_feature cannot
// parse a call to it, even behind defined() and "&&" on the same line.
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// What one run left behind: the exit status and the text of both streams. Run sets exitCode to -1
// for a process that did not end normally, which equals no status the tests expect. CliOnTerminal
// leaves err empty, because a terminal shows both streams as one text.
struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

// Holds the folders and the ways to start the program that the tests share. gtest makes a new
// object for each test, so m_folder is new each time and no test sees the files of another.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty name gives the folder itself with its last slash, so In and Out name the two
        // folders as well as the files in them.
        QDir().mkdir(In(QString()));
        QDir().mkdir(Out(QString()));
    }

    // The build has to define BRAIDWELL_CLI_PATH as a string literal, since QStringLiteral works
    // on literals at compile time.
    static QString Program() { return QStringLiteral(BRAIDWELL_CLI_PATH); }
    QString In(const QString& name) const { return m_folder.filePath(QStringLiteral("in/") + name); }
    QString Out(const QString& name) const { return m_folder.filePath(QStringLiteral("out/") + name); }

    Result Cli(const QStringList& arguments) { return Run(Program(), arguments); }

    // The program run on a terminal of its own (util-linux's script); typed is what the user
    // types, out what the terminal showed.
    Result CliOnTerminal(const QStringList& arguments, const QByteArray& typed)
    {
        // findExecutable gives an empty string when the tool is not in PATH, and the check after
        // it then names what is missing instead of leaving only a failed start to read.
        const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
        EXPECT_FALSE(script.isEmpty()) << "util-linux's script gives the program a terminal";
        QStringList quoted{Program()};
        quoted += arguments;
        // script hands the whole command to a shell, so every argument is put in single quotes to
        // survive its blanks: in/Mix L.wav stays one word. An argument that holds a single quote
        // itself would end the quoting early, so callers must not pass one.
        for (QString& argument : quoted)
            argument = u'\'' + argument + u'\'';
        QProcess process;
        // -q drops script's own first and last lines, -e hands on the exit status of the program,
        // and -c gives the command. The record script would keep goes to /dev/null, as its
        // standard output already carries what the terminal showed.
        process.start(script, {QStringLiteral("-qec"), quoted.join(u' '), QStringLiteral("/dev/null")});
        // The answers are sent ahead of the questions and wait until the program reads them. typed
        // needs one line for each question, in order; with one too few the program waits for more
        // and the time limit below fails the test.
        process.write(typed);
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()), {}};
    }

    void PutPair(const QString& stem, const QByteArray& left, const QByteArray& right)
    {
        // The names follow the "* L/ R" form. stem may contain a subfolder, as in "many/take7",
        // but that folder must exist already.
        WriteBytes(In(stem + QStringLiteral(" L.wav")), left);
        WriteBytes(In(stem + QStringLiteral(" R.wav")), right);
    }

    // The program run with a new file system of its own mounted on out/ ("size=4m", "ro"),
    // seen by it alone; "files: N" after its output counts what out/ then holds. Nothing
    // when no mount can be made here.
    std::optional<Result> CliOnOwnMount(const QString& mountOptions, const QStringList& arguments)
    {
        // $1 holds the mount options and $2 the folder; after "shift 2" only the program and its
        // arguments are left, which is why the folder is first saved in dir. Exit 99 marks a mount
        // that was refused. The program's status is saved before the files are counted, because
        // echo would replace it, and ls -A counts hidden leftovers too.
        const QString script = QStringLiteral(
            "mount -t tmpfs -o \"$1\" braidwell-test \"$2\" || exit 99; dir=$2; shift 2; "
            "\"$@\"; status=$?; echo \"files: $(ls -A \"$dir\" | wc -l)\"; exit $status");
        // A user namespace gives the mount right to those who are not root.
        const QStringList unshare =
            ::geteuid() == 0 ? QStringList{QStringLiteral("-m")} : QStringList{QStringLiteral("-rm")};
        // The word after the script becomes $0 for sh, so the mount options arrive in $1. The
        // mount belongs to the new namespace and is gone when the command ends, so what it holds
        // can only be counted inside the script, not by the test afterwards.
        const Result result = Run(QStringLiteral("unshare"),
                                  unshare
                                      + QStringList{QStringLiteral("sh"), QStringLiteral("-c"), script,
                                                    QStringLiteral("sh"), mountOptions, Out(QString()), Program()}
                                      + arguments);
        // Only a refused mount or a complaint from unshare itself gives nothing, and callers then
        // skip the test. Any other result is returned, so that a failure of the program cannot
        // pass for a system that allows no mounts.
        if (result.exitCode == 99 || result.err.startsWith(QStringLiteral("unshare:")))
            return std::nullopt;
        return result;
    }

    Result Run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        // Relative arguments are resolved from here, which lets the tests pass "in" and "out" as a
        // user in that folder would type them.
        process.setWorkingDirectory(m_folder.path());
        // The null device is no terminal and ends a read at once. A question can therefore not
        // hang the test, and the program runs as it would without a user to ask.
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(120000));
        // After a crash or a fatal signal exitCode() has no meaning, so such an end is turned into
        // -1.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromLocal8Bit(process.readAllStandardOutput()),
                QString::fromLocal8Bit(process.readAllStandardError())};
    }

    // The program run quietly on path into out/, sent signal once it writes there, and waited for.
    void SignalWhileWriting(QProcess& process, const QString& path, int signal)
    {
        // The caller owns process and reads its status and messages after this returns. The ASSERT
        // macros here leave only this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
        // to stop their own test as well.
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(Program(), {QStringLiteral("-q"), QStringLiteral("-d"), Out(QString()), path});
        ASSERT_TRUE(process.waitForStarted());
        // The clock limits the polling below to 30 seconds, so a program that never starts to
        // write fails the test and does not hang it.
        QElapsedTimer clock;
        clock.start();
        // The unfinished output has no name yet; interrupt once the program is writing it.
        while (!WritesFileIn(process.processId(), Out(QString())) && clock.elapsed() < 30000)
            QThread::msleep(2);
        // The loop also ends when its time is up, so the condition is tested once more. A program
        // that has already finished fails here too, since a signal sent then would show nothing.
        ASSERT_TRUE(WritesFileIn(process.processId(), Out(QString())));
        ::kill(pid_t(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(60000));
    }

    // Removed with its contents when the fixture goes. Qt cannot remove a file it cannot name, nor
    // empty a folder without write permission, so the tests that make such things undo them before
    // they end.
    QTemporaryDir m_folder;
};

TEST_F(CliTest, UsageErrorsExitWithTwo)
{
    // In order: nothing at all, a destination without sources, a source without a destination, and
    // an option that does not exist. Status 2 means that the command line itself is wrong; a
    // correct command that could not do all its work ends with 1 in the other tests.
    const QStringList cases[] = {
        {},
        {QStringLiteral("-d"), QStringLiteral("out")},
        {QStringLiteral("in")},
        {QStringLiteral("--frobnicate"), QStringLiteral("-d"), QStringLiteral("out"), QStringLiteral("in")},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const Result result = Cli(arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.err.startsWith(QStringLiteral("braidwell-cli: "))) << result.err.toStdString();
    }
    const Result help = Cli({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("--dry-run")));
    const Result version = Cli({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    // The text is compared whole. The coding history written into joined recordings also carries
    // the number, as T=Braidwell 1.0, so a new version number changes both expectations.
    EXPECT_EQ(version.out, QStringLiteral("braidwell-cli 1.0\n"));
}

TEST_F(CliTest, DryRunListsThePairsAndWritesNothing)
{
    PutPair(QStringLiteral("Take"), MonoWav(16, SampleBytes(1000, 1)), MonoWav(16, SampleBytes(1200, 2)));
    // A left half with no partner: it gets a row of its own, with "-" where the number of channels
    // would stand.
    WriteBytes(In(QStringLiteral("Alone L.wav")), MonoWav(16, SampleBytes(10, 3)));
    WriteBytes(In(QStringLiteral("notes.txt")), "notes");
    const Result result = Cli({QStringLiteral("-n"), QStringLiteral("-d"), QStringLiteral("out"), QStringLiteral("in"),
                               In(QStringLiteral("notes.txt"))});
    // One invalid row or one refused name is enough for status 1, although Take alone could be
    // joined.
    EXPECT_EQ(result.exitCode, 1);
    const QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << result.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Alone.wav ")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" -  Source invalid: right half Alone R.wav not found")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Take.wav ")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" 2  Pending")));
    // The join is as long as its longer half. The right half's 1,200 bytes are 600 samples of 16
    // bits; two channels of them take 2,400 bytes and the header 44, which makes 2,444. The row
    // with the missing half adds nothing.
    EXPECT_EQ(lines[2], QStringLiteral("Required:  2,444 bytes"));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Available: ")));
    // The complaint goes to standard error, so that the four lines of the listing stay free of it.
    EXPECT_TRUE(result.err.contains(In(QStringLiteral("notes.txt"))));
    EXPECT_TRUE(QDir(Out(QString())).isEmpty());

    // Naming one half is enough to find the take, here by its right half. With -q a take without
    // problems leaves nothing to print.
    const Result valid = Cli({QStringLiteral("--dry-run"), QStringLiteral("-q"), QStringLiteral("-d"),
                              QStringLiteral("out"), In(QStringLiteral("Take R.wav"))});
    EXPECT_EQ(valid.exitCode, 0);
    EXPECT_TRUE(valid.out.isEmpty());
}

// On a network share each system call is a round trip: a source costs an open, an fstat, one
// read and a close, and the destination's names come from one listing, not a look at each.
TEST_F(CliTest, TheDryRunMakesAtMostFourSystemCallsPerSourceFile)
{
    if (kAddressSanitizer)
        GTEST_SKIP() << "LeakSanitizer does not run under strace; the build without sanitizers counts the calls";
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    ASSERT_FALSE(strace.isEmpty()) << "strace counts the calls (scripts/setup.sh test installs it)";
    // The calls of a dry run over a folder of pairs pairs, beside an output that exists already.
    const auto callsFor = [&](int pairs) -> std::optional<long> {
        // Each size has a folder of its own, in/20 and in/220, so the second count does not
        // include the files of the first.
        const QString folder = In(QString::number(pairs));
        QDir().mkpath(folder);
        for (int i = 0; i < pairs; ++i) {
            const QString stem = folder + QStringLiteral("/Take%1").arg(i);
            WriteBytes(stem + QStringLiteral(" L.wav"), MonoWav(16, SampleBytes(100, 1)));
            WriteBytes(stem + QStringLiteral(" R.wav"), MonoWav(16, SampleBytes(100, 2)));
        }
        const QString counts = m_folder.filePath(QStringLiteral("calls%1").arg(pairs));
        // -f follows threads and child processes, -c adds the calls up in a table instead of
        // printing each one, and -o puts the table in a file, which keeps it out of the standard
        // error searched below.
        const Result result =
            Run(strace, {QStringLiteral("-f"), QStringLiteral("-c"), QStringLiteral("-o"), counts, Program(),
                         QStringLiteral("-n"), QStringLiteral("-q"), QStringLiteral("-d"), Out(QString()), folder});
        // A container may forbid tracing.
        if (result.err.contains(QStringLiteral("ptrace")))
            return std::nullopt;
        // Status 1 is right here: out/Take0.wav exists, so a run without -y would stop at it, and
        // the dry run ends with the same status.
        EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
        // Rows of "% seconds usecs/call calls [errors] name"; the memory a list takes is no round trip.
        static const QStringList memoryCalls{QStringLiteral("brk"), QStringLiteral("mmap"), QStringLiteral("munmap"),
                                             QStringLiteral("mremap"), QStringLiteral("madvise")};
        QFile table(counts);
        EXPECT_TRUE(table.open(QIODevice::ReadOnly));
        long calls = 0;
        bool totalSeen = false;
        for (const QString& line : QString::fromUtf8(table.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            // The errors column is blank when a call had none, so a row has five or six fields.
            // The count is at index 3 either way, and the name is taken from the end, where its
            // place does not depend on the errors.
            const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
            bool numeric = false;
            fields.value(0).toDouble(&numeric);
            // The heading and the ruled lines do not begin with a number and are passed over.
            if (!numeric || fields.size() < 5)
                continue;
            // The total would count everything twice, so it is only noted. Having seen it shows
            // that the table was written and read to its end; a truncated one would give too low a
            // sum.
            if (fields.back() == QStringLiteral("total"))
                totalSeen = true;
            else if (!memoryCalls.contains(fields.back()))
                calls += fields.value(3).toLong();
        }
        EXPECT_TRUE(totalSeen);
        return calls;
    };
    // Stands where the first pair's output would go, so that the count covers a destination that
    // already has files in it.
    WriteBytes(Out(QStringLiteral("Take0.wav")), "kept");
    const std::optional<long> few = callsFor(20);
    const std::optional<long> many = callsFor(220);
    if (!few || !many)
        GTEST_SKIP() << "strace may not trace here";
    // Subtracting cancels what starting the program costs. 20 pairs are 40 files and 220 pairs are
    // 440, so 400 files lie between the two counts: 300 calls against 1,900 would give exactly 4.0
    // for each file.
    const double perFile = double(*many - *few) / 400.0;
    EXPECT_LE(perFile, 4.0) << *few << " calls for 40 files, " << *many << " for 440";
    // The lower bound guards the measurement: with one call a file or less, the sources could not
    // have been opened and read, and the upper bound would be met for nothing.
    EXPECT_GT(perFile, 1.0);
}

// A file named that is not there is said as missing, not as a name no convention takes; a
// missing half beside its partner is still said by its row.
TEST_F(CliTest, AMissingFileIsSaidAsMissingFirst)
{
    PutPair(QStringLiteral("Gone"), MonoWav(16, SampleBytes(100, 1)), MonoWav(16, SampleBytes(100, 2)));
    // Only the left half goes. Gone R.wav stays as the partner through which the missing half gets
    // a row in the listing.
    QFile::remove(In(QStringLiteral("Gone L.wav")));
    struct Case {
        QString named;
        QString said;
    } const cases[] = {
        {In(QStringLiteral("typo_L.wav")), In(QStringLiteral("typo_L.wav")) + QStringLiteral(" does not exist")},
        {In(QStringLiteral("Mix.wav")), In(QStringLiteral("Mix.wav")) + QStringLiteral(" does not exist")},
        {In(QStringLiteral("Gone L.wav")), QStringLiteral("left half Gone L.wav not found")},
    };
    for (const Case& c : cases) {
        const Result result = Cli({QStringLiteral("-n"), QStringLiteral("-d"), Out(QString()), c.named});
        EXPECT_EQ(result.exitCode, 1) << c.named.toStdString();
        // Either stream will do: the first two cases are messages about a named file, the third is
        // the status of a row.
        EXPECT_TRUE(result.err.contains(c.said) || result.out.contains(c.said))
            << result.err.toStdString() << result.out.toStdString();
        // Mix.wav fits no naming convention. If names were judged before existence, the user would
        // be told about conventions for a file that is not there.
        EXPECT_FALSE(result.err.contains(QStringLiteral("naming convention"))) << result.err.toStdString();
    }
}

// The listing lost to a full or closed standard output fails the command as it fails cp; the
// files are written all the same, and a closed output never takes an output file's place.
TEST_F(CliTest, AStandardOutputThatCannotBeWrittenFailsTheCommand)
{
    PutPair(QStringLiteral("Take"), MonoWav(16, SampleBytes(4000, 1)), MonoWav(16, SampleBytes(4000, 2)));
    struct Case {
        // /dev/full can be opened but fails each write as a full disk does. ">&-" starts the
        // program with descriptor 1 closed, so the next file it opens could be given that number,
        // and text meant for the standard output would land in that file.
        const char* redirect;
        QStringList arguments;
    } const cases[] = {
        {">/dev/full", {QStringLiteral("--version")}},
        {">&-", {QStringLiteral("--version")}},
        {">/dev/full", {QStringLiteral("-n"), QStringLiteral("-d"), Out(QString()), In(QStringLiteral("Take L.wav"))}},
        {">&-", {QStringLiteral("-d"), Out(QString()), In(QStringLiteral("Take L.wav"))}},
    };
    for (const Case& c : cases) {
        QFile::remove(Out(QStringLiteral("Take.wav")));
        // A shell has to make the redirection, because Run connects the standard output to a pipe.
        // The word "bash" after the script is its $0, which leaves "$@" as the program and its
        // arguments.
        const Result result = Run(
            QStringLiteral("bash"),
            QStringList{QStringLiteral("-c"), QStringLiteral("\"$@\" ") + c.redirect, QStringLiteral("bash"), Program()}
                + c.arguments);
        EXPECT_EQ(result.exitCode, 1) << c.redirect << " " << c.arguments.join(u' ').toStdString();
        EXPECT_TRUE(result.err.contains(QStringLiteral("cannot write to standard output"))) << result.err.toStdString();
    }
    // The last run wrote its file whole, with no listing inside it.
    EXPECT_EQ(ReadBytes(Out(QStringLiteral("Take.wav"))).size(), 44 + 8000);
    EXPECT_FALSE(ReadBytes(Out(QStringLiteral("Take.wav"))).contains("Required"));
    // With a standard output that works the same command succeeds. -y is needed because the last
    // case above left its Take.wav behind.
    EXPECT_EQ(Cli({QStringLiteral("-q"), QStringLiteral("-y"), QStringLiteral("-d"), Out(QString()),
                   In(QStringLiteral("Take L.wav"))})
                  .exitCode,
              0);
}

// From a working folder deeper than the system can name, a relative path would be taken from
// the root; it is refused, and nothing is read or written elsewhere.
TEST_F(CliTest, RelativePathsFromAFolderTooDeepToNameAreRefused)
{
    PutPair(QStringLiteral("Q"), MonoWav(16, SampleBytes(100, 1)), MonoWav(16, SampleBytes(100, 2)));
    // The test's own folder named from the root without its first slash: what the root would
    // resolve the relative paths to.
    const QString fromRoot = m_folder.path().mid(1);
    // 45 folders of 100 characters, each with a slash, make 45 × 101 = 4,545 bytes, more than the
    // 4,096 that Linux takes for a path. Changing into them one step at a time still works. Exit
    // 99 tells a shell that could not get there from a result of the program.
    const QString script = QStringLiteral(
        "cd \"$1\" && for i in $(seq 45); do mkdir -p \"$2\" && cd \"$2\" || exit 99; "
        "done; shift 2; \"$@\"");
    const Result result =
        Run(QStringLiteral("bash"),
            {QStringLiteral("-c"), script, QStringLiteral("bash"), m_folder.path(), QString(100, u'd'), Program(),
             QStringLiteral("-d"), fromRoot + QStringLiteral("/out"), fromRoot + QStringLiteral("/in/Q L.wav")});
    // 99 comes from the script and not from the program: the deep folder could not be made, and
    // the checks below would say nothing.
    ASSERT_NE(result.exitCode, 99) << result.err.toStdString();
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("the system cannot name the working folder (File name too long)")))
        << result.err.toStdString();
    // Had the program put a "/" before the relative names, it would have found the real in/ and
    // out/ and written Q.wav here.
    EXPECT_TRUE(QDir(Out(QString())).isEmpty());
    // The same with the destination named in full: the source is still refused.
    const Result source =
        Run(QStringLiteral("bash"),
            {QStringLiteral("-c"), script, QStringLiteral("bash"), m_folder.path(), QString(100, u'd'), Program(),
             QStringLiteral("-d"), Out(QString()), fromRoot + QStringLiteral("/in/Q L.wav")});
    EXPECT_EQ(source.exitCode, 1) << source.err.toStdString();
    EXPECT_TRUE(source.err.contains(fromRoot + QStringLiteral("/in/Q L.wav cannot be found")))
        << source.err.toStdString();
    EXPECT_TRUE(QDir(Out(QString())).isEmpty());
    // A tree deeper than the longest path is removed from within (rm walks it by descriptors).
    Run(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("cd \"$1\" && rm -rf \"$2\""),
                                 QStringLiteral("bash"), m_folder.path(), QString(100, u'd')});
}

TEST_F(CliTest, DryRunSaysWhatTheRunWouldDoAndEndsAsItWould)
{
    // Old has a file waiting under its output name and New has none, so one listing shows both
    // kinds of row.
    PutPair(QStringLiteral("Old"), MonoWav(16, SampleBytes(100, 1)), MonoWav(16, SampleBytes(100, 2)));
    PutPair(QStringLiteral("New"), MonoWav(16, SampleBytes(100, 3)), MonoWav(16, SampleBytes(100, 4)));
    WriteBytes(Out(QStringLiteral("Old.wav")), "keep me");
    // Without --yes the run would have to ask, and with no terminal it ends with 1; the dry run
    // gives the same status although it changes nothing. With --yes the file would be replaced,
    // and both end with 0.
    struct Case {
        QStringList options;
        const char* oldStatus;
        int exitCode;
    } cases[] = {
        {{}, "Pending, exists: would ask", 1},
        {{QStringLiteral("--yes")}, "Pending, exists: would replace", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oldStatus);
        const Result result = Cli(c.options
                                  + QStringList{QStringLiteral("-n"), QStringLiteral("-d"), QStringLiteral("out"),
                                                In(QStringLiteral("Old L.wav")), In(QStringLiteral("New R.wav"))});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        const QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 2) << result.out.toStdString();
        // Rows come by output name, not in the order of the arguments: Old was named first and is
        // listed second.
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("New.wav ")) && lines[0].endsWith(QStringLiteral(" 2  Pending")))
            << lines[0].toStdString();
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Old.wav "))
                    && lines[1].endsWith(QString::fromUtf8(c.oldStatus)))
            << lines[1].toStdString();
        // Checked for both cases: even with --yes the dry run only says what it would replace.
        EXPECT_EQ(ReadBytes(Out(QStringLiteral("Old.wav"))), "keep me");
    }
    // What the dry run foretold: without a terminal the run stops at the existing file.
    EXPECT_EQ(Cli({QStringLiteral("-q"), QStringLiteral("-d"), QStringLiteral("out"), In(QStringLiteral("Old L.wav")),
                   In(QStringLiteral("New R.wav"))})
                  .exitCode,
              1);
}

TEST_F(CliTest, DryRunRefusesAnOutputThatIsASource)
{
    // The pair X L.L.wav and X L.R.wav has the stem "X L", so its output is X L.wav, which is also
    // the left half of the pair X. With in/ as the destination that join would overwrite a source,
    // and -y must not permit it.
    PutPair(QStringLiteral("X"), MonoWav(16, SampleBytes(100, 1)), MonoWav(16, SampleBytes(100, 2)));
    WriteBytes(In(QStringLiteral("X L.L.wav")), MonoWav(16, SampleBytes(100, 3)));
    WriteBytes(In(QStringLiteral("X L.R.wav")), MonoWav(16, SampleBytes(100, 4)));
    const Result result = Cli({QStringLiteral("-n"), QStringLiteral("-y"), QStringLiteral("-d"), In(QString()),
                               In(QStringLiteral("X L.L.wav")), In(QStringLiteral("X R.wav"))});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(
        result.out.contains(QStringLiteral("Refused: it is the source file %1").arg(In(QStringLiteral("X L.wav")))))
        << result.out.toStdString();
}

TEST_F(CliTest, ATakeLeftOutForATakenOutputNameIsSaidAndFailsTheRun)
{
    // X L.wav with X R.wav and X.L.wav with X.R.wav are two takes by two conventions, and both
    // would be written as X.wav. The second must not replace the first nor vanish without a word.
    PutPair(QStringLiteral("X"), MonoWav(16, SampleBytes(100, 1)), MonoWav(16, SampleBytes(100, 2)));
    WriteBytes(In(QStringLiteral("X.L.wav")), MonoWav(16, SampleBytes(100, 3)));
    WriteBytes(In(QStringLiteral("X.R.wav")), MonoWav(16, SampleBytes(100, 4)));
    const QString said = QStringLiteral("braidwell-cli: %1: left out, its output X.wav is already the output of %2\n")
                             .arg(In(QStringLiteral("X.L.wav")), In(QStringLiteral("X L.wav")));
    for (const QStringList& options : {QStringList{QStringLiteral("-n")}, QStringList{}}) {
        SCOPED_TRACE(options.join(u' ').toStdString());
        const Result result = Cli(options
                                  + QStringList{QStringLiteral("-q"), QStringLiteral("-d"), QStringLiteral("out"),
                                                In(QStringLiteral("X L.wav")), In(QStringLiteral("X.L.wav"))});
        EXPECT_EQ(result.exitCode, 1);
        // Compared whole: -q silences the listing but not this reason, and nothing else may be
        // said. The dry run and the run must use the same words.
        EXPECT_EQ(result.err, said);
    }
    // The take that was kept is joined all the same.
    EXPECT_EQ(ReadWithSndfile(Out(QStringLiteral("X.wav"))).channels, 2);
}

TEST_F(CliTest, TheDryRunMeetsWhatTheRunMeets)
{
    // The halves are Mix L L.wav and Mix L R.wav, so the output is Mix L.wav, a name that also
    // reads as the left half of a take called Mix. One of the cases below builds on that double
    // meaning.
    PutPair(QStringLiteral("Mix L"), MonoWav(16, SampleBytes(100, 1)), MonoWav(16, SampleBytes(100, 2)));
    PutPair(QStringLiteral("Take"), MonoWav(16, SampleBytes(100, 3)), MonoWav(16, SampleBytes(100, 4)));
    const QByteArray mixHalf = MonoWav(16, SampleBytes(100, 5));
    struct Case {
        const char* name;
        std::function<bool()> prepare;  // false: the case cannot be made here
        const char* row;                // the row that says it in the listing; none: a message says it
        const char* said;
        int exitCode;
    } cases[] = {
        {"all free", [] { return true; }, "Take.wav", "  Pending", 0},
        {"the output name is a folder", [&] { return QDir().mkdir(Out(QStringLiteral("Take.wav"))); }, "Take.wav",
         "  Refused: it is a folder", 1},
        {"the output is another take's half",
         [&] {
             return WriteBytes(Out(QStringLiteral("Mix L.wav")), mixHalf)
                    && WriteBytes(Out(QStringLiteral("Mix R.wav")), mixHalf);
         },
         "Mix L.wav", "  Refused: it is the left half of Mix", 1},
        // Root may write in any folder its mode closes: this case is for everyone else.
        {"a destination the user may not write in",
         [&] { return ::geteuid() != 0 && QFile::setPermissions(Out(QString()), QFile::ReadOwner | QFile::ExeOwner); },
         nullptr, "braidwell-cli: You may not create files in the destination folder:", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share out/, so each begins with an empty one. The mode is set back first,
        // because a folder closed to writing could not be emptied.
        QFile::setPermissions(Out(QString()), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(Out(QString())).removeRecursively();
        ASSERT_TRUE(QDir().mkdir(Out(QString())));
        if (!c.prepare()) {
            // Only this case is passed over. GTEST_SKIP would leave the whole test and mark it as
            // skipped, although the other cases did run.
            std::printf("skipped \"%s\": cannot be made here (the tests run as root)\n", c.name);
            continue;
        }
        const QStringList arguments{QStringLiteral("-y"), QStringLiteral("-d"), QStringLiteral("out"),
                                    In(QStringLiteral("Mix L L.wav")), In(QStringLiteral("Take L.wav"))};
        // The dry run goes first. It must leave out/ as it found it, so that the run after it
        // meets the state that was foretold.
        const Result dry = Cli(QStringList{QStringLiteral("-n")} + arguments);
        const Result run = Cli(arguments);
        EXPECT_EQ(dry.exitCode, c.exitCode) << dry.out.toStdString() << dry.err.toStdString();
        EXPECT_EQ(run.exitCode, dry.exitCode) << run.out.toStdString() << run.err.toStdString();
        for (const Result* result : {&dry, &run}) {
            const QStringList lines = result->out.split(u'\n');
            // The padding and the channel count stand between name and status, so a row is
            // recognised by its beginning and its end. The run prints the listing as well, which
            // lets both results be searched alike. The case without a row is looked for at the
            // start of standard error.
            const bool said = c.row ? std::any_of(lines.begin(), lines.end(),
                                                  [&](const QString& line) {
                                                      return line.startsWith(QString::fromUtf8(c.row) + u' ')
                                                             && line.endsWith(QString::fromUtf8(c.said));
                                                  })
                                    : result->err.startsWith(QString::fromUtf8(c.said));
            EXPECT_TRUE(said) << result->out.toStdString() << result->err.toStdString();
        }
        // True only where the case put another take's halves in the way. Despite -y the left one
        // must still hold its own bytes.
        if (QFileInfo::exists(Out(QStringLiteral("Mix R.wav")))) {
            EXPECT_EQ(ReadBytes(Out(QStringLiteral("Mix L.wav"))), mixHalf);
        }
    }
    // Opens the folder again after a case that closed it; otherwise the temporary folder could not
    // be cleared away.
    QFile::setPermissions(Out(QString()), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(CliTest, AReadOnlyDestinationIsSaidByTheDryRunAsByTheRun)
{
    PutPair(QStringLiteral("Take"), MonoWav(16, SampleBytes(100, 1)), MonoWav(16, SampleBytes(100, 2)));
    const QStringList arguments{QStringLiteral("-d"), Out(QString()), In(QStringLiteral("Take L.wav"))};
    const std::optional<Result> dry =
        CliOnOwnMount(QStringLiteral("ro"), QStringList{QStringLiteral("-n")} + arguments);
    if (!dry)
        GTEST_SKIP() << "no file system can be mounted here (unshare and mount refused)";
    // The first call has shown that a mount can be made here, so a missing result now is a failure
    // and no reason to skip.
    const std::optional<Result> run = CliOnOwnMount(QStringLiteral("ro"), arguments);
    ASSERT_TRUE(run);
    // cleanPath takes off the last slash that Out(QString()) brings along, since the message names
    // the folder without it.
    const QString said = QStringLiteral("braidwell-cli: The destination folder is on a read-only file system:\n%1\n")
                             .arg(QDir::cleanPath(Out(QString())));
    for (const Result& result : {*dry, *run}) {
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, said);
        // The count comes from inside the mount. Looking at out/ from the test would show the
        // folder underneath, which is empty whatever the program did.
        EXPECT_TRUE(result.out.endsWith(QStringLiteral("files: 0\n"))) << result.out.toStdString();
    }
}

TEST_F(CliTest, FreeSpaceIsCountedInTheDestinationsBlocks)
{
    // 844-byte outputs take a 4,096-byte block each: 2,000 of them hold 1,688,000 bytes but
    // fill 8,192,000 bytes of a disk with 4,194,304 free; 1,000 fill 4,096,000 and fit.
    for (const auto& [folder, pairs] :
         {std::pair{QStringLiteral("many"), 2000}, std::pair{QStringLiteral("fits"), 1000}}) {
        ASSERT_TRUE(QDir().mkdir(In(folder)));
        for (int i = 0; i < pairs; ++i)
            PutPair(QStringLiteral("%1/take%2").arg(folder).arg(i), MonoWav(16, SampleBytes(400, 1)),
                    MonoWav(16, SampleBytes(400, 2)));
    }
    struct Case {
        const char* folder;
        const char* required;
        int exitCode;
        // The end of the wrapper script's output, which gives all the files or none: a run that
        // does not fit must be refused before its first file, not stopped when the disk is full.
        const char* filesAfterRun;
    } cases[] = {
        {"many", "Required:  1,688,000 bytes", 1, "files: 0\n"},
        {"fits", "Required:  844,000 bytes", 0, "files: 1000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const QStringList arguments{QStringLiteral("-y"), QStringLiteral("-d"), Out(QString()),
                                    In(QString::fromUtf8(c.folder))};
        const std::optional<Result> dry =
            CliOnOwnMount(QStringLiteral("size=4m"), QStringList{QStringLiteral("-n")} + arguments);
        if (!dry)
            GTEST_SKIP() << "no file system can be mounted here (unshare and mount refused)";
        const std::optional<Result> run =
            CliOnOwnMount(QStringLiteral("size=4m"), QStringList{QStringLiteral("-q")} + arguments);
        ASSERT_TRUE(run);
        // Required is the plain sum of the file sizes. For "many" that is 1,688,000 bytes, less
        // than the 4,194,304 available, yet the run is refused; the message on standard error
        // therefore has to give the size in blocks as well. On failure only the tail of the long
        // listing is printed.
        EXPECT_TRUE(dry->out.contains(QString::fromUtf8(c.required))) << dry->out.right(200).toStdString();
        EXPECT_TRUE(dry->out.contains(QStringLiteral("Available: 4,194,304 bytes")))
            << dry->out.right(200).toStdString();
        EXPECT_EQ(dry->exitCode, c.exitCode) << dry->err.toStdString();
        EXPECT_EQ(run->exitCode, c.exitCode) << run->err.toStdString();
        EXPECT_TRUE(run->out.endsWith(QString::fromUtf8(c.filesAfterRun))) << run->out.right(200).toStdString();
        if (c.exitCode != 0) {
            EXPECT_EQ(dry->err, run->err);
            EXPECT_TRUE(run->err.startsWith(QStringLiteral("braidwell-cli: There's not enough disk space")))
                << run->err.toStdString();
            EXPECT_TRUE(
                run->err.endsWith(QStringLiteral(" - it only has 4,194,304 bytes available. The files take 8,192,000 "
                                                 "bytes there, in blocks of 4,096 bytes.\n")))
                << run->err.toStdString();
        }
    }
}

TEST_F(CliTest, AnInterruptedRecordingIsJoinedWithTheAudioItHolds)
{
    // The recorder lost power before it wrote the left half's data size: 0, with 3,334 frames after it.
    const QByteArray left = SampleBytes(10002, 1);
    // The right half is as long as the left really is. A wrong length taken for the left would
    // show in the joined samples, and not be hidden by padding.
    const QByteArray right = SampleBytes(10002, 2);
    PutPair(QStringLiteral("Take"), WavBuilder().Fmt(1, 1, 48000, 24).DataWithSizeField(left, 0).Build(),
            MonoWav(24, right));
    const Result dry =
        Cli({QStringLiteral("-n"), QStringLiteral("-d"), QStringLiteral("out"), In(QStringLiteral("Take L.wav"))});
    // The recovered size is noted beside the status, but the take stays valid, so the dry run ends
    // with 0.
    EXPECT_EQ(dry.exitCode, 0);
    EXPECT_TRUE(dry.out.contains(
        QStringLiteral("  Pending; left half: data size missing in its header, 10,002 bytes recovered\n")))
        << dry.out.toStdString();
    const Result run = Cli({QStringLiteral("-d"), QStringLiteral("out"), In(QStringLiteral("Take L.wav"))});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const SndfileView joined = ReadWithSndfile(Out(QStringLiteral("Take.wav")));
    // 10,002 bytes of 24-bit mono are 10,002 / 3 = 3,334 samples. Believing the size field of 0
    // would make the left half empty.
    EXPECT_EQ(joined.frames, 3334);
    EXPECT_TRUE(joined.data == InterleavedFrames(left, right, 3, 0));
}

TEST_F(CliTest, EveryNamedFileIsFoundOrRefusedWithTheRightReason)
{
    // Latin-1, from an old card: refused by its name as typed, never "not found".
    ASSERT_EQ(::close(::open(QFile::encodeName(In(QString())) + "Caf\xE9 L.wav", O_CREAT | O_WRONLY, 0644)), 0);
    // The name is made by printf in the shell because a QString would pass the letter on as two
    // UTF-8 bytes. Octal 351 is hexadecimal E9, the single byte that the message then shows as
    // \xE9. The program itself stands in the shell's $0.
    const Result latin1 =
        Run(QStringLiteral("sh"),
            {QStringLiteral("-c"), QStringLiteral("\"$0\" -n -d out \"$(printf 'in/Caf\\351 L.wav')\""), Program()});
    EXPECT_EQ(latin1.exitCode, 1);
    EXPECT_EQ(
        latin1.err,
        QStringLiteral("braidwell-cli: in/Caf\\xE9 L.wav cannot be read: its name is not valid UTF-8; rename it\n"));
    // Qt cannot name it to remove it with the folder.
    ::unlink(QFile::encodeName(In(QString())) + "Caf\xE9 L.wav");

    // Links that give recorders' files names that pair count under their own names.
    ASSERT_TRUE(QDir().mkdir(In(QStringLiteral("card"))) && QDir().mkdir(In(QStringLiteral("takes"))));
    // SampleBytes gives the same bytes again for the same arguments, so the expected audio can be
    // rebuilt in a comparison. A different second argument for each file lets the comparisons tell
    // the sources apart.
    const QByteArray track1 = SampleBytes(600, 1), track2 = SampleBytes(600, 2), other = SampleBytes(600, 3),
                     x = SampleBytes(600, 4);
    WriteBytes(In(QStringLiteral("card/Card0001_Tr1.wav")), MonoWav(16, track1));
    WriteBytes(In(QStringLiteral("card/Card0001_Tr2.wav")), MonoWav(16, track2));
    WriteBytes(In(QStringLiteral("card/Other L.wav")), MonoWav(16, other));
    WriteBytes(In(QStringLiteral("card/Other R.wav")), MonoWav(16, SampleBytes(600, 5)));
    WriteBytes(In(QStringLiteral("takes/X R.wav")), MonoWav(16, x));
    // Judged by their targets, the two Take links would be tracks 1 and 2 of Card0001. The name of
    // the link has to decide, while the samples come from the file it leads to.
    ASSERT_TRUE(QFile::link(In(QStringLiteral("card/Card0001_Tr1.wav")), In(QStringLiteral("takes/Take L.wav"))));
    ASSERT_TRUE(QFile::link(In(QStringLiteral("card/Card0001_Tr2.wav")), In(QStringLiteral("takes/Take R.wav"))));
    ASSERT_TRUE(QFile::link(In(QStringLiteral("card/Other L.wav")), In(QStringLiteral("takes/X L.wav"))));
    const Result linked = Cli({QStringLiteral("-q"), QStringLiteral("-d"), QStringLiteral("out"),
                               In(QStringLiteral("takes/Take L.wav")), In(QStringLiteral("takes/X L.wav"))});
    EXPECT_EQ(linked.exitCode, 0) << linked.err.toStdString();
    EXPECT_TRUE(ReadWithSndfile(Out(QStringLiteral("Take.wav"))).data == InterleavedFrames(track1, track2, 2, 0));
    EXPECT_TRUE(ReadWithSndfile(Out(QStringLiteral("X.wav"))).data == InterleavedFrames(other, x, 2, 0));
    // X pairs a link with an ordinary file. Going by the link's target would have paired Other
    // L.wav with Other R.wav and written Other.wav.
    EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("Other.wav"))));

    // A path that begins with "-" is named as typed, with what to do; after "--" it is a path.
    WriteBytes(m_folder.filePath(QStringLiteral("-x L.wav")), MonoWav(16, track1));
    WriteBytes(m_folder.filePath(QStringLiteral("-x R.wav")), MonoWav(16, track2));
    // Status 2 is expected although a file of this name lies in the working folder: before "--" a
    // leading "-" marks an option.
    const Result dash = Cli({QStringLiteral("-d"), QStringLiteral("out"), QStringLiteral("-x L.wav")});
    EXPECT_EQ(dash.exitCode, 2);
    EXPECT_EQ(dash.err,
              QStringLiteral("braidwell-cli: unknown option \"-x L.wav\"; put -- before paths that begin with \"-\" "
                             "(braidwell-cli -d FOLDER -- \"-x L.wav\")\n"));
    EXPECT_EQ(Cli({QStringLiteral("-q"), QStringLiteral("-d"), QStringLiteral("out"), QStringLiteral("--"),
                   QStringLiteral("-x L.wav")})
                  .exitCode,
              0);
    EXPECT_EQ(ReadWithSndfile(Out(QStringLiteral("-x.wav"))).channels, 2);

    // A pipe named as a link file or a WAV file is never opened, and said for what it is.
    const struct {
        const char* name;
        const char* said;
    } pipes[] = {
        {"pipe.desktop", "pipe.desktop is not a file but a pipe, a socket or a device\n"},
        {"pipe L.wav", "pipe L.wav could not be opened - not a regular file\n"},
    };
    for (const auto& pipe : pipes) {
        SCOPED_TRACE(pipe.name);
        // Opening a pipe for reading waits until somebody writes to it, so a program that opened
        // this one would hang until Run's time limit. It has to look at the kind of file first.
        ASSERT_EQ(::mkfifo(QFile::encodeName(In(QString::fromUtf8(pipe.name))).constData(), 0644), 0);
        const Result piped =
            Cli({QStringLiteral("-n"), QStringLiteral("-d"), QStringLiteral("out"), In(QString::fromUtf8(pipe.name))});
        EXPECT_EQ(piped.exitCode, 1);
        EXPECT_TRUE(piped.err.endsWith(QString::fromUtf8(pipe.said))) << piped.err.toStdString();
    }

    // A line break in a name shows as a mark; the listing keeps one line a row.
    PutPair(QStringLiteral("Line\nBreak"), MonoWav(16, track1), MonoWav(16, track2));
    const Result broken = Cli(
        {QStringLiteral("-n"), QStringLiteral("-d"), QStringLiteral("out"), In(QStringLiteral("Line\nBreak L.wav"))});
    const QStringList lines = broken.out.split(u'\n', Qt::SkipEmptyParts);
    // One row, the line Required and the line Available. A raw line break in the name would give a
    // fourth line, and a script reading the listing would take one take for two.
    ASSERT_EQ(lines.size(), 3) << broken.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Line\\nBreak.wav "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("  Pending"))) << lines[0].toStdString();

    // So does every message that names it: the result line, and the existing file said.
    const QStringList arguments{QStringLiteral("-d"), QStringLiteral("out"), In(QStringLiteral("Line\nBreak L.wav"))};
    const Result written = Cli(arguments);
    EXPECT_EQ(written.exitCode, 0) << written.err.toStdString();
    EXPECT_TRUE(written.out.endsWith(QStringLiteral("\nLine\\nBreak.wav: Processed\n"))) << written.out.toStdString();
    // The same command meets the file it has just written and, having no terminal to ask on, keeps
    // it.
    const Result kept = Cli(arguments);
    EXPECT_EQ(kept.exitCode, 1);
    EXPECT_TRUE(kept.err.startsWith(QStringLiteral("braidwell-cli: %1/Line\\nBreak.wav already exists! Kept")
                                        .arg(QDir(Out(QString())).absolutePath())))
        << kept.err.toStdString();
    EXPECT_TRUE(kept.out.endsWith(QStringLiteral("\nLine\\nBreak.wav: Not written: an existing file was kept\n")))
        << kept.out.toStdString();
}

// ".." after a symbolic link leads where the system says, not where the text would: the file
// joined is the one the user named, never a namesake beside the link.
TEST_F(CliTest, DotDotAfterALinkIsTheSystemsParent)
{
    ASSERT_TRUE(QDir().mkpath(In(QStringLiteral("real/deep"))));
    // in/lnk leads to in/real/deep. The system therefore takes in/lnk/.. for in/real, while
    // cleaning up the text would make it in/.
    ASSERT_TRUE(QFile::link(In(QStringLiteral("real/deep")), In(QStringLiteral("lnk"))));
    const QByteArray named = SampleBytes(100, 1);
    WriteBytes(In(QStringLiteral("real/x L.wav")), MonoWav(16, named));
    WriteBytes(In(QStringLiteral("real/x R.wav")), MonoWav(16, named));
    // The namesake a textual clean-up of in/lnk/../x L.wav would take.
    PutPair(QStringLiteral("x"), MonoWav(16, SampleBytes(100, 7)), MonoWav(16, SampleBytes(100, 8)));
    // A destination named through a link too: textually, m_folder; for the system, out/.
    ASSERT_TRUE(QDir().mkpath(Out(QStringLiteral("deep"))));
    ASSERT_TRUE(QFile::link(Out(QStringLiteral("deep")), m_folder.filePath(QStringLiteral("into"))));
    for (const QString& destination : {Out(QString()), m_folder.filePath(QStringLiteral("into/.."))}) {
        SCOPED_TRACE(destination.toStdString());
        // The two destinations are one folder under two names. Without this the second run would
        // stop at the file of the first.
        QFile::remove(Out(QStringLiteral("x.wav")));
        const Result result =
            Cli({QStringLiteral("-q"), QStringLiteral("-d"), destination, In(QStringLiteral("lnk/../x L.wav"))});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        const SndfileView joined = ReadWithSndfile(Out(QStringLiteral("x.wav")));
        // Both halves hold the same bytes, so the comparison shows just one thing: which of the
        // two folders the pair was read from.
        EXPECT_EQ(joined.data, InterleavedFrames(named, named, 2, 0));
    }
}

TEST_F(CliTest, AHalfTheUserMayNotReadSaysSo)
{
    PutPair(QStringLiteral("Locked"), MonoWav(16, SampleBytes(100, 1)), MonoWav(16, SampleBytes(100, 2)));
    const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                      | QFile::ReadOther | QFile::ExeOther;
    // QTemporaryDir makes its folder for the owner alone. Another user could not even reach in/,
    // and the test would meet a refusal at the folder and not at the file.
    ASSERT_TRUE(QFile::setPermissions(m_folder.path(), open) && QFile::setPermissions(In(QString()), open));
    ASSERT_TRUE(QFile::setPermissions(Out(QString()), open | QFile::WriteGroup | QFile::WriteOther));
    ASSERT_TRUE(QFile::setPermissions(In(QStringLiteral("Locked L.wav")), QFile::ReadOwner | QFile::WriteOwner));
    QStringList command{Program(), QStringLiteral("-n"), QStringLiteral("-d"), Out(QString()),
                        In(QStringLiteral("Locked L.wav"))};
    // Root reads every file: the program then runs as nobody.
    if (::geteuid() == 0) {
        if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            GTEST_SKIP() << "running as root without setpriv to become another user";
        // The options of setpriv go in front of the program and its arguments, which makes the
        // whole list one command. The supplementary groups are dropped as well, since access could
        // otherwise still come through one of them.
        command = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                              QStringLiteral("--clear-groups")}
                  + command;
        command.prepend(QStringLiteral("setpriv"));
    }
    // Run takes the list by reference and therefore sees it after takeFirst has shortened it,
    // whichever argument is evaluated first. Taken by value, the list might still begin with the
    // program's name.
    const Result result = Run(command.takeFirst(), command);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, QStringLiteral("braidwell-cli: The file %1 could not be opened - Permission denied\n")
                              .arg(In(QStringLiteral("Locked L.wav"))));
    EXPECT_TRUE(result.out.contains(QStringLiteral("  Source invalid: left half cannot be read: permission denied\n")))
        << result.out.toStdString();
}

TEST_F(CliTest, MessagesSayWhatHappened)
{
    PutPair(QStringLiteral("Take"), MonoWav(16, SampleBytes(100, 1)), MonoWav(16, SampleBytes(100, 2)));
    WriteBytes(In(QStringLiteral("Dup L.wav")), MonoWav(16, SampleBytes(100, 3)));
    // These two names differ only in letter case, and either could be the right half of Dup L.wav.
    // Choosing one would be a guess, so the take is refused and both names are given.
    WriteBytes(In(QStringLiteral("dup r.wav")), MonoWav(16, SampleBytes(100, 4)));
    WriteBytes(In(QStringLiteral("DUP R.WAV")), MonoWav(16, SampleBytes(100, 5)));
    QDir().mkdir(m_folder.filePath(QStringLiteral("dotted")));
    WriteBytes(m_folder.filePath(QStringLiteral("dotted/Mix.L.wav")), MonoWav(16, SampleBytes(100, 6)));
    QDir().mkdir(m_folder.filePath(QStringLiteral("untaken")));
    // No convention fits this name, so the folder holds a WAV file and yet no take.
    WriteBytes(m_folder.filePath(QStringLiteral("untaken/Room tone.wav")), MonoWav(16, SampleBytes(100, 7)));
    // A folder stands where Take's output goes: refused in the listing and by the run.
    QDir().mkdir(Out(QStringLiteral("Take.wav")));
    // One run meets all the situations at once: a source that fails must not keep the others from
    // being reported. -y is given and still does not allow a folder to be replaced.
    const Result result = Cli({QStringLiteral("-y"), QStringLiteral("-d"), QStringLiteral("out"),
                               In(QStringLiteral("Take L.wav")), In(QStringLiteral("Dup L.wav")),
                               QStringLiteral("dotted"), QStringLiteral("untaken"), QStringLiteral("missing")});
    EXPECT_EQ(result.exitCode, 1);
    const auto expectIn = [](const QString& text, const QString& part) {
        EXPECT_TRUE(text.contains(part)) << "wanted: " << part.toStdString() << "\nin: " << text.toStdString();
    };
    expectIn(result.err,
             QStringLiteral("braidwell-cli: %1 does not exist").arg(m_folder.filePath(QStringLiteral("missing"))));
    // A folder gives its dot pairs too; one without a take says the forms looked for.
    expectIn(result.out, QStringLiteral("Mix.wav"));
    expectIn(result.err, QStringLiteral("braidwell-cli: no takes in %1: none of its files is named as a naming "
                                        "convention in force names them (*.L/.R, * L/ R, *.C/.LFE/.Ls/.Rs, "
                                        "*_1/_2/_3, *_Tr1/_Tr2)")
                             .arg(m_folder.filePath(QStringLiteral("untaken"))));
    expectIn(result.out, QStringLiteral("right half is ambiguous: both DUP R.WAV and dup r.wav exist"));
    expectIn(result.out, QStringLiteral("Refused: it is a folder"));
    // The row says it in the listing, and a message says it again when the run comes to that file.
    expectIn(result.err,
             QStringLiteral("braidwell-cli: %1 was not written: it is a folder.").arg(Out(QStringLiteral("Take.wav"))));
}

TEST_F(CliTest, JoinsWhatSoxWouldJoin)
{
    const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
    ASSERT_FALSE(sox.isEmpty()) << "the set-up script installs sox";
    // The second case has chunks of 99 and 17 bytes. RIFF puts a pad byte after a chunk of odd
    // length, and a reader that forgets it looks for the next chunk one byte too early.
    struct Case {
        const char* stem;
        QByteArray left;
        QByteArray right;
    } cases[] = {
        {"pcm16", MonoWav(16, SampleBytes(96000, 1)), MonoWav(16, SampleBytes(96000, 2))},
        {"pcm24 broadcast",
         WavBuilder()
             .Chunk("bext", BextBody("left", 1728000000, 1, {}, {}))
             .Fmt(1, 1, 48000, 24)
             .Chunk("iXML", SampleBytes(99, 4))
             .Data(SampleBytes(144000, 5))
             .Build(),
         WavBuilder()
             .Chunk("bext", BextBody("right", 1728000000, 1, {}, {}))
             .Fmt(1, 1, 48000, 24)
             .Data(SampleBytes(144000, 7))
             .Chunk("LIST", SampleBytes(17, 8))
             .Build()},
        {"float extensible",
         WavBuilder().Fmt(0xFFFE, 1, 44100, 32, 40, 3).Fact(44100).Data(FloatSampleBytes(44100, 9)).Build(),
         WavBuilder().Fmt(0xFFFE, 1, 44100, 32, 40, 3).Fact(44100).Data(FloatSampleBytes(44100, 10)).Build()},
    };
    for (const Case& c : cases) {
        const QString stem = QString::fromUtf8(c.stem);
        SCOPED_TRACE(c.stem);
        PutPair(stem, c.left, c.right);
        const Result result = Cli(
            {QStringLiteral("-q"), QStringLiteral("-d"), QStringLiteral("out"), In(stem + QStringLiteral(" L.wav"))});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        // With -q a run in which everything is written prints nothing at all.
        EXPECT_TRUE(result.out.isEmpty());
        const QString reference = m_folder.filePath(stem + QStringLiteral(" sox.wav"));
        // sox -M puts its inputs into separate channels in the order given, so the left half
        // becomes channel 1, just as in the program's own file.
        ASSERT_EQ(QProcess::execute(sox, {QStringLiteral("-M"), In(stem + QStringLiteral(" L.wav")),
                                          In(stem + QStringLiteral(" R.wav")), reference}),
                  0);
        const SndfileView ours = ReadWithSndfile(Out(stem + QStringLiteral(".wav")));
        const SndfileView theirs = ReadWithSndfile(reference);
        ASSERT_TRUE(ours.opened);
        EXPECT_EQ(ours.channels, 2);
        EXPECT_EQ(ours.sampleRate, theirs.sampleRate);
        // The mask leaves only the encoding of the samples. The container may differ, since two
        // writers may choose different headers for the same audio.
        EXPECT_EQ(ours.format & SF_FORMAT_SUBMASK, theirs.format & SF_FORMAT_SUBMASK);
        EXPECT_TRUE(ours.data == theirs.data);
    }
}

TEST_F(CliTest, JoinsWhatFfmpegSoxAndLibsndfileWrite)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
    ASSERT_FALSE(ffmpeg.isEmpty() || sox.isEmpty()) << "the set-up script installs ffmpeg and sox";
    // Each writes a one-second left half and a longer right half, so the join pads the left.
    auto withFfmpeg = [&](const char* codec, QStringList options = {}) {
        // Everything is captured by value, because the returned function is called from the table
        // long after the factory and its parameters are gone.
        return [=](const QString& path, double seconds) {
            return QProcess::execute(
                       ffmpeg,
                       QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                                   QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                   QStringLiteral("sine=frequency=440:sample_rate=48000:duration=%1").arg(seconds),
                                   QStringLiteral("-c:a"), QString::fromLatin1(codec)}
                           + options + QStringList{path})
                   == 0;
        };
    };
    auto withSox = [&](QStringList encoding) {
        return [=](const QString& path, double seconds) {
            return QProcess::execute(
                       sox, QStringList{QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100")} + encoding
                                + QStringList{QStringLiteral("-c"), QStringLiteral("1"), path, QStringLiteral("synth"),
                                              QString::number(seconds), QStringLiteral("sine"), QStringLiteral("300")})
                   == 0;
        };
    };
    auto withLibsndfile = [](int format, int frameSize) {
        return [=](const QString& path, double seconds) {
            // The conversion cuts off the fraction: 1.25 seconds at 22,050 Hz are 27,562.5
            // samples, of which 27,562 are written.
            const qsizetype frames = qsizetype(seconds * 22050);
            const QByteArray samples =
                frameSize == 4 ? FloatSampleBytes(frames, 1) : SampleBytes(frames * frameSize, 2);
            return WriteWithSndfile(path, format, 22050, samples);
        };
    };
    struct Case {
        const char* stem;
        std::function<bool(const QString&, double)> write;
        int frameSize;
    } cases[] = {
        {"ffmpeg pcm24", withFfmpeg("pcm_s24le"), 3},
        {"ffmpeg float", withFfmpeg("pcm_f32le"), 4},
        {"ffmpeg rf64", withFfmpeg("pcm_s24le", {QStringLiteral("-rf64"), QStringLiteral("always")}), 3},
        {"sox pcm24", withSox({QStringLiteral("-b"), QStringLiteral("24")}), 3},
        {"sox float",
         withSox({QStringLiteral("-e"), QStringLiteral("floating-point"), QStringLiteral("-b"), QStringLiteral("32")}),
         4},
        {"libsndfile pcm16", withLibsndfile(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2), 2},
        {"libsndfile float", withLibsndfile(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 4), 4},
        {"libsndfile rf64", withLibsndfile(SF_FORMAT_RF64 | SF_FORMAT_PCM_24, 3), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem);
        const QString stem = QString::fromUtf8(c.stem);
        const QString left = In(stem + QStringLiteral(" L.wav"));
        const QString right = In(stem + QStringLiteral(" R.wav"));
        ASSERT_TRUE(c.write(left, 1.0) && c.write(right, 1.25));
        // The take is named by its right half here, and the left has to be found from it.
        const Result result = Cli({QStringLiteral("-q"), QStringLiteral("-d"), QStringLiteral("out"), right});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        const SndfileView ours = ReadWithSndfile(Out(stem + QStringLiteral(".wav")));
        const SndfileView leftView = ReadWithSndfile(left);
        const SndfileView rightView = ReadWithSndfile(right);
        ASSERT_TRUE(ours.opened && leftView.opened && rightView.opened);
        EXPECT_EQ(ours.channels, 2);
        EXPECT_EQ(ours.sampleRate, leftView.sampleRate);
        EXPECT_EQ(ours.format & SF_FORMAT_SUBMASK, leftView.format & SF_FORMAT_SUBMASK);
        // The output takes the length of the longer half. For ffmpeg at 48,000 Hz that is 60,000
        // samples of the right against 48,000 of the left.
        EXPECT_EQ(ours.frames, rightView.frames);
        // libsndfile's raw read takes an odd data chunk's pad byte along; only whole frames count.
        auto frames = [&](const QByteArray& data) { return data.left(data.size() - data.size() % c.frameSize); };
        // Example for the cut: sox's 24-bit right half has 55,125 samples of 3 bytes, 165,375
        // bytes in all. That is odd, so the raw read gives 165,376 bytes, and the remainder of one
        // byte is dropped before comparing.
        EXPECT_TRUE(ours.data == InterleavedFrames(frames(leftView.data), frames(rightView.data), c.frameSize, 0));
    }
}

TEST_F(CliTest, RefusesWhatToolsWriteCompressed)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    ASSERT_FALSE(ffmpeg.isEmpty()) << "the set-up script installs ffmpeg";
    // reason holds the format tag from the WAV header as the program reports it, which tells the
    // user what kind of file it is without a decoder for it.
    const struct {
        const char* codec;
        const char* reason;
    } cases[] = {
        {"adpcm_ima_wav", "compressed format 0x0011"},
        {"adpcm_ms", "compressed format 0x0002"},
        {"pcm_mulaw", "compressed format 0x0007"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codec);
        // The codec's name serves twice, as ffmpeg's encoder and as the stem of the files, so the
        // cases cannot meet each other's files.
        const QString stem = QString::fromLatin1(c.codec);
        for (const QString& side : {QStringLiteral(" L.wav"), QStringLiteral(" R.wav")}) {
            ASSERT_EQ(QProcess::execute(
                          ffmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                                   QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                   QStringLiteral("sine=duration=0.5"), QStringLiteral("-c:a"), stem, In(stem + side)}),
                      0);
        }
        // The real run is used and not the dry run, so the check for a missing output below means
        // something: a refused source must not leave even an empty file.
        const Result result = Cli(
            {QStringLiteral("-y"), QStringLiteral("-d"), QStringLiteral("out"), In(stem + QStringLiteral(" L.wav"))});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.out.contains(QStringLiteral("Source invalid: left half is in ") + QLatin1String(c.reason)))
            << result.out.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Out(stem + QStringLiteral(".wav"))));
    }
}

TEST_F(CliTest, AnExistingFileIsReplacedOnlyWhenAskedTo)
{
    PutPair(QStringLiteral("Take"), MonoWav(16, SampleBytes(1000, 1)), MonoWav(16, SampleBytes(1000, 2)));
    WriteBytes(Out(QStringLiteral("Take.wav")), "keep me");
    // Run gives the program no terminal, so the question cannot be answered. The file is then
    // kept, and status 1 says that not everything was written.
    const Result kept = Cli({QStringLiteral("-d"), QStringLiteral("out"), In(QStringLiteral("Take L.wav"))});
    EXPECT_EQ(kept.exitCode, 1);
    EXPECT_TRUE(kept.err.contains(Out(QStringLiteral("Take.wav")) + QStringLiteral(" already exists!")))
        << kept.err.toStdString();
    EXPECT_EQ(ReadBytes(Out(QStringLiteral("Take.wav"))), "keep me");

    const Result replaced =
        Cli({QStringLiteral("--yes"), QStringLiteral("-d"), QStringLiteral("out"), In(QStringLiteral("Take L.wav"))});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    // The row reads the same as for a new file; that an old one was replaced needs no word after
    // --yes.
    EXPECT_TRUE(replaced.out.endsWith(QStringLiteral("Take.wav: Processed\n")));
    EXPECT_EQ(ReadWithSndfile(Out(QStringLiteral("Take.wav"))).channels, 2);
}

TEST_F(CliTest, AsksOnATerminal)
{
    PutPair(QStringLiteral("Mix"), MonoWav(16, SampleBytes(100, 1)), MonoWav(16, SampleBytes(100, 2)));
    PutPair(QStringLiteral("Take"), MonoWav(16, SampleBytes(100, 3)), MonoWav(16, SampleBytes(100, 4)));
    WriteBytes(Out(QStringLiteral("Mix.wav")), "keep me");
    WriteBytes(Out(QStringLiteral("Take.wav")), "replace me");
    // Rename Mix.wav to New.wav, then replace Take.wav.
    const Result result = CliOnTerminal(
        {QStringLiteral("-d"), Out(QString()), In(QStringLiteral("Mix L.wav")), In(QStringLiteral("Take L.wav"))},
        "r\nNew.wav\ny\n");
    // The terminal mixes both streams and the echo of the typed text, so questions and results are
    // searched for in one string.
    const QString& shown = result.out;
    EXPECT_EQ(result.exitCode, 0) << shown.toStdString();
    EXPECT_TRUE(shown.contains(
        Out(QStringLiteral("Mix.wav"))
        + QStringLiteral(" already exists! Overwrite this file? [y]es, [a]ll, [n]o, [k]eep all, [r]ename, [c]ancel:")));
    // The row keeps the take's own output name, Mix.wav, and adds the full path that was really
    // written.
    EXPECT_TRUE(shown.contains(QStringLiteral("Mix.wav: Processed as %1").arg(Out(QStringLiteral("New.wav")))));
    // The carriage return comes from the terminal, which turns each "\n" into "\r\n". Its place
    // directly after the word shows that Take was written under its own name.
    EXPECT_TRUE(shown.contains(QStringLiteral("Take.wav: Processed\r\n")));
    EXPECT_EQ(ReadBytes(Out(QStringLiteral("Mix.wav"))), "keep me");
    EXPECT_EQ(ReadWithSndfile(Out(QStringLiteral("New.wav"))).channels, 2);
    EXPECT_EQ(ReadWithSndfile(Out(QStringLiteral("Take.wav"))).channels, 2);
}

// A name the user gives that a link leading nowhere already has is asked about, as any file
// there: "no", then no other name, comes back to the first question; "no" there keeps both.
TEST_F(CliTest, RenamingToADanglingLinksNameAsksFirst)
{
    PutPair(QStringLiteral("Mix"), MonoWav(16, SampleBytes(100, 1)), MonoWav(16, SampleBytes(100, 2)));
    WriteBytes(Out(QStringLiteral("Mix.wav")), "keep me");
    // The target is never made. A test for existence that follows links says that nothing is
    // there, so a program relying on it alone would replace the link without asking.
    ASSERT_TRUE(QFile::link(Out(QStringLiteral("nowhere")), Out(QStringLiteral("Dangling.wav"))));
    // Five lines are typed: "r" to rename, the name Dangling.wav, "n" to replacing it, an empty
    // line for no other name, and "n" to the first question when it comes back.
    const Result result = CliOnTerminal({QStringLiteral("-d"), Out(QString()), In(QStringLiteral("Mix L.wav"))},
                                        "r\nDangling.wav\nn\n\nn\n");
    const QString& shown = result.out;
    EXPECT_EQ(result.exitCode, 1) << shown.toStdString();
    EXPECT_TRUE(shown.contains(
        QStringLiteral("%1 already exists. Replace it? [y/N]:").arg(Out(QStringLiteral("Dangling.wav")))))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Mix.wav: Not written: an existing file was kept")))
        << shown.toStdString();
    // isSymLink looks at the link itself, so this holds only if the link was left alone and not
    // replaced by an audio file.
    EXPECT_TRUE(QFileInfo(Out(QStringLiteral("Dangling.wav"))).isSymLink());
    EXPECT_EQ(ReadBytes(Out(QStringLiteral("Mix.wav"))), "keep me");
}

// "n" keeps one file and the run goes on; "k" keeps every one from there; "c" stops the run,
// and the rows it did not reach are listed and counted.
TEST_F(CliTest, EachAnswerOnATerminalKeepsOrStops)
{
    const struct {
        // One answer may serve several files. "k" covers A and B, and C has no file in its way, so
        // no question is asked about it.
        const char* typed;
        int exitCode;
        QStringList lines;  // what the terminal shows, in this order
    } cases[] = {
        {"n\ny\n", 1, {"A.wav: Not written: an existing file was kept", "B.wav: Processed", "C.wav: Processed"}},
        {"k\n",
         1,
         {"A.wav: Not written: an existing file was kept", "B.wav: Not written: an existing file was kept",
          "C.wav: Processed"}},
        {"c\n",
         1,
         {"A.wav: Not written: the run was stopped", "B.wav: Not written: the run was stopped",
          "C.wav: Not written: the run was stopped", "braidwell-cli: 3 more files were not written"}},
    };
    // After "c" the message counts 3 files, A among them: it was asked about and not written.
    // Where a failed write ends a run, the failing file is named on its own and only those after
    // it are counted.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new out/ for each case: files written for an earlier answer would raise questions that
        // typed has no line for.
        QDir(Out(QString())).removeRecursively();
        QDir().mkdir(Out(QString()));
        QStringList paths{QStringLiteral("-d"), Out(QString())};
        for (const char* stem : {"A", "B", "C"}) {
            PutPair(QLatin1String(stem), MonoWav(16, SampleBytes(100, 1)), MonoWav(16, SampleBytes(100, 2)));
            paths << In(QLatin1String(stem) + QStringLiteral(" L.wav"));
        }
        // A and B are in the way and C is not, so at most two questions come up.
        WriteBytes(Out(QStringLiteral("A.wav")), "keep me");
        WriteBytes(Out(QStringLiteral("B.wav")), "keep me too");
        const Result result = CliOnTerminal(paths, c.typed);
        EXPECT_EQ(result.exitCode, c.exitCode);
        // Each search starts at the place of the line found before it, which tests the order as
        // well as the presence.
        qsizetype at = 0;
        for (const QString& line : c.lines) {
            at = result.out.indexOf(line, at);
            EXPECT_NE(at, -1) << line.toStdString() << "\n" << result.out.toStdString();
        }
        // None of the three answers permits replacing A.wav.
        EXPECT_EQ(ReadBytes(Out(QStringLiteral("A.wav"))), "keep me");
    }
}

// A destination that fills up ends the run: the failing file is named, and every row after it
// is listed as not written and counted.
TEST_F(CliTest, ARunEndedByAFullDiskSaysWhatItDidNotWrite)
{
    // A's output needs 44 + 2 × 96,000 = 192,044 bytes, far more than the 60 × 1,024 = 61,440
    // bytes allowed. B and C would fit with 244 bytes each, so they stay unwritten because the run
    // has ended and not because of their size.
    PutPair(QStringLiteral("A"), MonoWav(16, SampleBytes(96000, 1)), MonoWav(16, SampleBytes(96000, 2)));
    PutPair(QStringLiteral("B"), MonoWav(16, SampleBytes(100, 3)), MonoWav(16, SampleBytes(100, 4)));
    PutPair(QStringLiteral("C"), MonoWav(16, SampleBytes(100, 5)), MonoWav(16, SampleBytes(100, 6)));
    // Files of the program may not grow past 60 KiB, as on a disk that is full (SIGXFSZ ignored).
    const QString script = QStringLiteral("trap '' XFSZ; ulimit -f 60; exec \"$@\"");
    // Limits and ignored signals pass through exec, so the program inherits both. Without the trap
    // the signal would end it at the limit, and it could say nothing.
    const Result result =
        Run(QStringLiteral("bash"),
            {QStringLiteral("-c"), script, QStringLiteral("bash"), Program(), QStringLiteral("-d"), Out(QString()),
             In(QStringLiteral("A L.wav")), In(QStringLiteral("B L.wav")), In(QStringLiteral("C L.wav"))});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(
        result.out.endsWith(QStringLiteral("B.wav: Not written: the run was stopped\n"
                                           "C.wav: Not written: the run was stopped\n")))
        << result.out.toStdString();
    EXPECT_EQ(result.err, QStringLiteral("braidwell-cli: Couldn't write %1 - File too large\n"
                                         "braidwell-cli: 2 more files were not written\n")
                              .arg(Out(QStringLiteral("A.wav"))));
    // Hidden entries are counted too, so an unfinished file left under a hidden name would fail
    // the test as well.
    EXPECT_TRUE(QDir(Out(QString())).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// --skip-existing, the cp -n habit: the files there stay, the others are written, and that is
// a whole run; its dry run says the same.
TEST_F(CliTest, SkipExistingWritesOnlyTheMissingOutputs)
{
    PutPair(QStringLiteral("A"), MonoWav(16, SampleBytes(100, 1)), MonoWav(16, SampleBytes(100, 2)));
    PutPair(QStringLiteral("B"), MonoWav(16, SampleBytes(100, 3)), MonoWav(16, SampleBytes(100, 4)));
    // The text is no audio at all. For a join the name alone decides that a file is kept; the
    // existing files of a split are looked at more closely, as a later test shows.
    WriteBytes(Out(QStringLiteral("A.wav")), "written by an interrupted run");
    const QStringList arguments{QStringLiteral("--skip-existing"), QStringLiteral("-d"), Out(QString()),
                                In(QStringLiteral("A L.wav")), In(QStringLiteral("B L.wav"))};
    const Result dry = Cli(QStringList{QStringLiteral("-n")} + arguments);
    EXPECT_EQ(dry.exitCode, 0) << dry.err.toStdString();
    EXPECT_TRUE(dry.out.contains(QRegularExpression(QStringLiteral("A.wav +2  Exists: would keep"))))
        << dry.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("B.wav"))));

    const Result run = Cli(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("A.wav: Not written: an existing file was kept")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("B.wav: Processed")));
    // Keeping the file is what the option asks for, so it is no error: the status is 0 and the
    // fact stands in the listing only.
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    EXPECT_EQ(ReadBytes(Out(QStringLiteral("A.wav"))), "written by an interrupted run");
    EXPECT_EQ(ReadWithSndfile(Out(QStringLiteral("B.wav"))).channels, 2);
    // Only B's bytes were required.
    EXPECT_TRUE(
        dry.out.contains(QStringLiteral("Required:  %1 bytes").arg(QFileInfo(Out(QStringLiteral("B.wav"))).size())))
        << dry.out.toStdString();

    // --yes would replace what --skip-existing would keep, so the two together are refused as a
    // wrong command line.
    const Result both = Cli(QStringList{QStringLiteral("--yes")} + arguments);
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_TRUE(both.err.contains(QStringLiteral("give one"))) << both.err.toStdString();
}

// --quiet silences the listing and the progress, never a reason: each row that will not be
// written is said on standard error, by the dry run and by the run.
TEST_F(CliTest, QuietSaysEveryRowThatIsNotWritten)
{
    PutPair(QStringLiteral("Take"), MonoWav(16, SampleBytes(100, 1)), MonoWav(16, SampleBytes(100, 2)));
    WriteBytes(In(QStringLiteral("Alone L.wav")), MonoWav(16, SampleBytes(100, 3)));
    // The last argument of the left half sets its sample rate. The right half takes the default,
    // 48,000 Hz, and the two cannot be joined.
    PutPair(QStringLiteral("Rates"), MonoWav(16, SampleBytes(100, 4), 44100), MonoWav(16, SampleBytes(100, 5)));
    const QStringList said{
        QStringLiteral("braidwell-cli: Alone.wav: Source invalid: right half Alone R.wav not found"),
        QStringLiteral(
            "braidwell-cli: Rates.wav: Source invalid: sample rates differ (left 44100 Hz, right 48000 Hz)")};
    for (const bool dryRun : {true, false}) {
        SCOPED_TRACE(dryRun ? "dry run" : "run");
        QStringList arguments{QStringLiteral("-q"), QStringLiteral("-d"), Out(QString()), In(QString())};
        if (dryRun)
            arguments.prepend(QStringLiteral("-n"));
        const Result result = Cli(arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
        // The whole of standard error is compared: one line for each row that is not written, and
        // none for Take.
        EXPECT_EQ(result.err.split(u'\n', Qt::SkipEmptyParts), said);
    }
    // The invalid rows cost the run its status 0, but not the take that was in order.
    EXPECT_EQ(ReadWithSndfile(Out(QStringLiteral("Take.wav"))).channels, 2);

    // An output the plan refuses: the dry run says it, as the run does.
    PutPair(QStringLiteral("X"), MonoWav(16, SampleBytes(100, 6)), MonoWav(16, SampleBytes(100, 7)));
    WriteBytes(In(QStringLiteral("X L.L.wav")), MonoWav(16, SampleBytes(100, 8)));
    WriteBytes(In(QStringLiteral("X L.R.wav")), MonoWav(16, SampleBytes(100, 9)));
    // in/ is the destination here, which puts the output of X L.L.wav on top of the left half of
    // X.
    const Result refused = Cli({QStringLiteral("-n"), QStringLiteral("-q"), QStringLiteral("-d"), In(QString()),
                                In(QStringLiteral("X L.L.wav")), In(QStringLiteral("X R.wav"))});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(
        QStringLiteral("X L.wav: Refused: it is the source file %1").arg(In(QStringLiteral("X L.wav")))))
        << refused.err.toStdString();
}

TEST_F(CliTest, AMissingDestinationIsAnError)
{
    PutPair(QStringLiteral("Take"), MonoWav(16, SampleBytes(100, 1)), MonoWav(16, SampleBytes(100, 2)));
    const Result result = Cli({QStringLiteral("-d"), QStringLiteral("nowhere"), In(QStringLiteral("Take L.wav"))});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, QStringLiteral("braidwell-cli: The destination folder does not exist:\n%1\n")
                              .arg(m_folder.filePath(QStringLiteral("nowhere"))));
    // Said before any sums: nothing is listed for a run that cannot write.
    EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    // The folder is reported and not made: a mistyped name must not grow into a new folder.
    EXPECT_FALSE(QFileInfo::exists(m_folder.filePath(QStringLiteral("nowhere"))));
}

// Ctrl-C, a kill and a closed terminal end the run alike: the unfinished file discarded, the
// message, and the status of a process ended by that signal.
TEST_F(CliTest, SignalsDiscardTheUnfinishedFile)
{
    // Sparse 500 MB halves: long enough a write to interrupt.
    constexpr qint64 kData = 500000000;
    for (const QString& side : {QStringLiteral(" L.wav"), QStringLiteral(" R.wav")}) {
        const QString path = In(QStringLiteral("Long") + side);
        // Only the header is really written, with 500,000,000 in its size field. Stretching the
        // file afterwards adds bytes that read as zeros and take hardly any disk space, so the
        // halves are quickly made but still slow to join.
        ASSERT_TRUE(WriteBytes(path, WavBuilder().Fmt(1, 1, 48000, 16).DataWithSizeField({}, kData).Build()));
        ASSERT_TRUE(QFile(path).resize(44 + kData));
    }
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        QProcess process;
        ASSERT_NO_FATAL_FAILURE(SignalWhileWriting(process, In(QStringLiteral("Long L.wav")), signal));
        // The program catches the signal, tidies up and exits by itself, so QProcess sees a normal
        // exit. The status is 128 plus the signal's number, as shells report it: 130 for Ctrl-C,
        // 143 for SIGTERM and 129 for SIGHUP.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 128 + signal);
        EXPECT_EQ(QString::fromLocal8Bit(process.readAllStandardError()),
                  QStringLiteral(
                      "braidwell-cli: interrupted: the unfinished %1 was discarded; 0 more files were not written\n")
                      .arg(Out(QStringLiteral("Long.wav"))));
        EXPECT_TRUE(QDir(Out(QString())).isEmpty())
            << QDir(Out(QString())).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString();
    }
}

// The listing says when the take starts; the dry run's sum is what the run writes, with the
// metadata kept and with --plain.
TEST_F(CliTest, KeepsTheRecordingsMetadataUnlessToldPlain)
{
    const QByteArray ixml = "<BWFXML><SCENE>4</SCENE><TAKE>2</TAKE></BWFXML>";
    // Both sides carry the same start and the same iXML, so no difference between the halves can
    // influence what the joined file keeps.
    for (const char* side : {"L", "R"}) {
        WriteBytes(In(QStringLiteral("Take %1.wav").arg(QLatin1String(side))),
                   WavBuilder()
                       .Chunk("bext", BextBody("Take", 1728000000, 1, {}, {}))
                       .Fmt(1, 1, 48000, 16)
                       .Data(SampleBytes(1000, 6))
                       .Chunk("iXML", ixml)
                       .Build());
    }
    for (const bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "--plain" : "metadata kept");
        // The second pass would otherwise stop at the file written by the first.
        QFile::remove(Out(QStringLiteral("Take.wav")));
        QStringList arguments{QStringLiteral("-d"), QStringLiteral("out"), In(QStringLiteral("Take L.wav"))};
        if (plain)
            arguments.prepend(QStringLiteral("--plain"));
        const Result dry = Cli(QStringList{QStringLiteral("-n")} + arguments);
        ASSERT_EQ(dry.exitCode, 0) << dry.err.toStdString();
        // The start is stored as a number of samples since midnight: 1,728,000,000 at 48,000 a
        // second are 36,000 seconds, ten hours. It is shown with --plain too, although that file
        // will not carry it.
        EXPECT_TRUE(dry.out.contains(QStringLiteral("Pending; Starts 10:00:00.000, Scene 4, Take 2\n")))
            << dry.out.toStdString();
        ASSERT_EQ(Cli(arguments).exitCode, 0);
        const qint64 written = QFileInfo(Out(QStringLiteral("Take.wav"))).size();
        // The iXML gains the file's own identifier and name.
        const qsizetype joinedIxml = ixml.size() + QByteArrayLiteral("<FILE_UID></FILE_UID>").size() + 32
                                     + QByteArrayLiteral(
                                           "<HISTORY><ORIGINAL_FILENAME>Take.wav</ORIGINAL_FILENAME>"
                                           "</HISTORY>")
                                           .size();
        // The audio is 2 × 1,000 bytes and the plain header 44. With metadata come a bext chunk of
        // 8 + 648 bytes and an iXML chunk of 8 bytes plus its text, padded to an even length. The
        // text here is 47 + 21 + 32 + 66 = 166 bytes, so the file has 2,874 bytes against 2,044
        // with --plain.
        EXPECT_EQ(written, plain ? 44 + 2000 : 44 + 8 + 648 + 8 + joinedIxml + joinedIxml % 2 + 2000);
        EXPECT_TRUE(dry.out.contains(QStringLiteral("Required:  %1 bytes\n").arg(FormatNumber(written))))
            << dry.out.toStdString();
    }
}

// What sox writes of a file as raw samples to standard output, with these arguments after "-V1 path".
QByteArray SoxRaw(const QString& path, const QStringList& arguments)
{
    const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
    // EXPECT is used and not ASSERT, because a fatal assertion can only stand in a function that
    // returns nothing.
    EXPECT_FALSE(sox.isEmpty()) << "the set-up script installs sox";
    QProcess process;
    // Whatever follows the path belongs to the output and its effects, for example "-t raw -" and
    // then "remix 2" for the second channel alone.
    process.start(sox, QStringList{QStringLiteral("-V1"), path} + arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// Each channel of a joined file as sox extracts it, against the member sox reads alone.
void ExpectChannelsAre(const QString& joined, const QStringList& members)
{
    const QStringList toRaw{QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-")};
    // remix counts channels from 1 and the list from 0. members has to be in the order of the
    // joined file's channels, not in the order in which the files were named.
    for (int channel = 1; channel <= members.size(); ++channel) {
        SCOPED_TRACE(members.at(channel - 1).toStdString());
        const QByteArray extracted =
            SoxRaw(joined, toRaw + QStringList{QStringLiteral("remix"), QString::number(channel)});
        const QByteArray member = SoxRaw(members.at(channel - 1), toRaw);
        // Two failed reads would both be empty and compare equal, so an empty result is ruled out
        // first.
        EXPECT_FALSE(member.isEmpty());
        EXPECT_TRUE(extracted == member);
    }
}

// One channel of a file as sox reads it, in 24-bit steps.
std::vector<std::int32_t> Pcm24StepsBySox(const QString& path, int channel)
{
    const QByteArray raw = SoxRaw(path, {QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-e"),
                                         QStringLiteral("signed"), QStringLiteral("-b"), QStringLiteral("32"),
                                         QStringLiteral("-"), QStringLiteral("remix"), QString::number(channel)});
    std::vector<std::int32_t> steps(size_t(raw.size()) / 4);
    // The bytes are copied because a QByteArray holds no integers to point at. sox writes raw
    // samples in the machine's own byte order unless told otherwise, so they need no swapping.
    std::memcpy(steps.data(), raw.constData(), steps.size() * 4);
    // As 32-bit numbers the 24-bit samples sit in the upper three bytes, and shifting by 8 brings
    // back the step: 0x7FFFFF00 becomes 8,388,607. The sign is kept, so the lowest value becomes
    // -8,388,608.
    for (std::int32_t& step : steps)
        step >>= 8;
    return steps;
}

// A mono file's float samples as sox reads them.
std::vector<float> FloatsBySox(const QString& path)
{
    const QByteArray raw = SoxRaw(
        path, {QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-e"), QStringLiteral("floating-point"),
               QStringLiteral("-b"), QStringLiteral("32"), QStringLiteral("-")});
    std::vector<float> samples(size_t(raw.size()) / 4);
    std::memcpy(samples.data(), raw.constData(), samples.size() * 4);
    return samples;
}

TEST_F(CliTest, ToPcm24WritesFloatAsDithered24BitPcmAsSoxReadsIt)
{
    const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
    ASSERT_FALSE(sox.isEmpty()) << "the set-up script installs sox";
    // A second of sine in each half, written by sox as 32-bit float.
    for (const auto& [half, frequency] : {std::pair{"L", "997"}, std::pair{"R", "440"}}) {
        // The sines stay at half of full scale, so dither cannot push them over the limit and
        // their row must not mention clipping.
        ASSERT_EQ(QProcess::execute(sox, {QStringLiteral("-V1"), QStringLiteral("-n"), QStringLiteral("-r"),
                                          QStringLiteral("48000"), QStringLiteral("-b"), QStringLiteral("32"),
                                          QStringLiteral("-e"), QStringLiteral("floating-point"),
                                          In(QStringLiteral("Sine %1.wav").arg(QLatin1String(half))),
                                          QStringLiteral("synth"), QStringLiteral("1"), QStringLiteral("sine"),
                                          QLatin1String(frequency), QStringLiteral("vol"), QStringLiteral("0.5")}),
                  0);
    }
    // A pair that goes beyond full scale: two samples of the left, one of the right.
    const std::vector<float> hot{0.25f, 1.5f, -1.5f, 1.0f, -0.5f};
    // 1.25 here and the 1.5 and -1.5 of the left make the three clipped samples the run reports.
    // The 1.0 in the left is stored as full scale and not counted.
    const std::vector<float> hotRight{1.25f, 0.0f, 0.0f, 0.0f, 0.0f};
    QByteArray hotLeft(reinterpret_cast<const char*>(hot.data()), qsizetype(hot.size() * 4));
    QByteArray hotRightBytes(reinterpret_cast<const char*>(hotRight.data()), qsizetype(hotRight.size() * 4));
    // The last argument is the format tag 3, which marks the samples of a WAV file as floating
    // point.
    PutPair(QStringLiteral("Hot"), MonoWav(32, hotLeft, 48000, 3), MonoWav(32, hotRightBytes, 48000, 3));

    const QStringList arguments{QStringLiteral("--to-pcm24"), QStringLiteral("-d"), QStringLiteral("out"),
                                In(QStringLiteral("Sine L.wav")), In(QStringLiteral("Hot L.wav"))};
    const Result dry = Cli(QStringList{QStringLiteral("-n")} + arguments);
    ASSERT_EQ(dry.exitCode, 0) << dry.err.toStdString();
    const Result run = Cli(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Hot.wav: Processed, 3 samples clipped\n"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Sine.wav: Processed\n"))) << run.out.toStdString();

    // The dry run counted what the run wrote: two 24-bit files with 44-byte headers.
    const qint64 written =
        QFileInfo(Out(QStringLiteral("Sine.wav"))).size() + QFileInfo(Out(QStringLiteral("Hot.wav"))).size();
    // A frame is two samples of 3 bytes. The second of sine takes 48,000 × 6 bytes and the five
    // frames of Hot take 30, and with two headers of 44 that makes 288,118 bytes.
    EXPECT_EQ(written, 44 + 48000 * 6 + 44 + 5 * 6);
    EXPECT_TRUE(dry.out.contains(QStringLiteral("Required:  %1 bytes\n").arg(FormatNumber(written))))
        << dry.out.toStdString();

    // Each channel within one step of the sine's nearest 24-bit value, without offset.
    for (const auto& [channel, half] : {std::pair{1, "L"}, std::pair{2, "R"}}) {
        SCOPED_TRACE(half);
        const std::vector<float> source = FloatsBySox(In(QStringLiteral("Sine %1.wav").arg(QLatin1String(half))));
        const std::vector<std::int32_t> steps = Pcm24StepsBySox(Out(QStringLiteral("Sine.wav")), channel);
        // Fatal, because the loop below indexes both lists by the length of one.
        ASSERT_EQ(steps.size(), size_t(48000));
        ASSERT_EQ(source.size(), steps.size());
        double errorSum = 0;
        for (size_t i = 0; i < steps.size(); ++i) {
            // 8,388,608 is 2 to the power of 23, the steps between zero and full scale in 24 bits:
            // a sample of 0.5 lies at step 4,194,304.
            const double exact = double(source[i]) * 8388608.0;
            // Dither may carry a sample to the neighbouring step, so a distance of one from plain
            // rounding is allowed.
            ASSERT_LE(std::abs(double(steps[i]) - std::nearbyint(exact)), 1.0) << "sample " << i;
            errorSum += double(steps[i]) - exact;
        }
        // Over a whole second dither has to average out. Always rounding down would pass the check
        // of single samples but leave a mean error of about half a step, ten times the limit here.
        EXPECT_LT(std::abs(errorSum / double(steps.size())), 0.05);
    }
    // The clipped samples sit at full scale.
    const std::vector<std::int32_t> hotSteps = Pcm24StepsBySox(Out(QStringLiteral("Hot.wav")), 1);
    ASSERT_EQ(hotSteps.size(), hot.size());
    // The scale has one step less above zero than below: 1.5 ends at 8,388,607 and -1.5 at
    // -8,388,608. Without the limit such values would wrap round to the other sign.
    EXPECT_EQ(hotSteps[1], 8388607);
    EXPECT_EQ(hotSteps[2], -8388608);
    EXPECT_EQ(hotSteps[3], 8388607) << "1.0 is full scale";
    EXPECT_EQ(Pcm24StepsBySox(Out(QStringLiteral("Hot.wav")), 2).front(), 8388607);
}

// ffprobe's channel count and layout of a file's first stream: "6 5.1".
QString FfprobeLayout(const QString& path)
{
    const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    EXPECT_FALSE(ffprobe.isEmpty()) << "the set-up script installs ffmpeg";
    QProcess process;
    // p=0 leaves out the name of the section and s sets a blank as the separator, escaped for
    // ffprobe's own option parser. That gives one short text to compare.
    process.start(ffprobe, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                            QStringLiteral("stream=channels,channel_layout"), QStringLiteral("-of"),
                            QStringLiteral("csv=p=0:s=\\ "), path});
    EXPECT_TRUE(process.waitForFinished(60000));
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

TEST_F(CliTest, JoinsSurroundStemsAsSoxAndFfprobeReadThem)
{
    const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
    ASSERT_FALSE(sox.isEmpty()) << "the set-up script installs sox";
    // The roles stand in the order of the joined file's channels, as ExpectChannelsAre needs them.
    // Each stem has a tone of its own, 100 to 600 Hz, so two swapped channels could not compare
    // equal.
    const QStringList roles{"L", "R", "C", "LFE", "Ls", "Rs"};
    QStringList stems;
    for (int i = 0; i < roles.size(); ++i) {
        stems << In(QStringLiteral("Mix.%1.wav").arg(roles.at(i)));
        ASSERT_EQ(QProcess::execute(
                      sox, {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-b"),
                            QStringLiteral("24"), QStringLiteral("-c"), QStringLiteral("1"), stems.last(),
                            QStringLiteral("synth"), QStringLiteral("0.5"), QStringLiteral("sine"),
                            QString::number(100 * (i + 1)), QStringLiteral("vol"), QStringLiteral("0.5")}),
                  0);
    }
    // A pair beside them is still the 44-byte file; a stem of another length refuses its set.
    PutPair(QStringLiteral("Take"), MonoWav(16, SampleBytes(2000, 1)), MonoWav(16, SampleBytes(2000, 2)));
    for (const char* role : {"L", "R"})
        WriteBytes(In(QStringLiteral("Short.%1.wav").arg(QLatin1String(role))), MonoWav(24, SampleBytes(3000, 3)));
    // 2,997 bytes are 999 samples of 24 bits, one fewer than in the other two. A pair would be
    // padded to the longer half; a surround set is refused instead.
    WriteBytes(In(QStringLiteral("Short.C.wav")), MonoWav(24, SampleBytes(2997, 4)));

    // One file stands for its whole set, and it need not be the first: Mix is found from its LFE
    // stem and Take from its right half.
    const QStringList arguments{QStringLiteral("-d"), QStringLiteral("out"), In(QStringLiteral("Mix.LFE.wav")),
                                In(QStringLiteral("Take R.wav")), In(QStringLiteral("Short.C.wav"))};
    const Result dry = Cli(QStringList{QStringLiteral("-n")} + arguments);
    EXPECT_EQ(dry.exitCode, 1) << "one set is refused";
    // Each stem is listed with the size of its audio: half a second at 48,000 Hz is 24,000
    // samples, at 3 bytes each 72,000 bytes.
    EXPECT_TRUE(
        dry.out.contains(QStringLiteral("Mix.wav                            6  Pending\n"
                                        "    L         Mix.L.wav    72,000 bytes\n")))
        << dry.out.toStdString();
    EXPECT_TRUE(dry.out.contains(QStringLiteral(
        "Short.wav                          -  Source invalid: lengths differ (Short.L.wav 1,000 samples, "
        "Short.C.wav 999 samples)")))
        << dry.out.toStdString();

    const Result run = Cli(QStringList{QStringLiteral("-q")} + arguments);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(QFile::exists(Out(QStringLiteral("Short.wav"))));
    const QString mix = Out(QStringLiteral("Mix.wav"));
    EXPECT_EQ(FfprobeLayout(mix), QStringLiteral("6 5.1"));
    ExpectChannelsAre(mix, stems);
    // The fmt chunk follows the 12 bytes of the RIFF header, and its length of 0x28, or 40, is
    // that of the extensible form. Its contents start at byte 20 and the channel mask 20 bytes
    // further on, which is why the mask is read at 40.
    const QByteArray header = ReadBytes(mix).left(72);
    EXPECT_EQ(header.mid(12, 8), QByteArray("fmt \x28\0\0\0", 8)) << "extensible";
    EXPECT_EQ(header.mid(40, 4), LE32(0x3F)) << "the channel mask of 5.1";
    // The refused set adds nothing to the sum; only the two files that are really written count.
    EXPECT_TRUE(dry.out.contains(QStringLiteral("Required:  %1 bytes\n")
                                     .arg(FormatNumber(QFileInfo(mix).size() + QFileInfo(Out("Take.wav")).size()))))
        << dry.out.toStdString();
    // The pair still has the short header, although a surround file was written in the same run.
    EXPECT_EQ(QFileInfo(Out(QStringLiteral("Take.wav"))).size(), 44 + 4000);
}

TEST_F(CliTest, JoinsRecorderTracksWithAGapAndRefusesUnrelatedFiles)
{
    QStringList tracks;
    // There is no track 3. The numbers in the file names have to survive as they are, and not be
    // counted anew from 1 to 3.
    for (const auto& [number, name] : {std::pair{1, "Boom"}, {2, "Lav 1"}, {4, "Lav 3"}}) {
        tracks << In(QStringLiteral("T01_%1.WAV").arg(number));
        const QByteArray ixml = QStringLiteral(
                                    "<BWFXML><SCENE>7</SCENE><TRACK_LIST><TRACK_COUNT>1</TRACK_COUNT><TRACK>"
                                    "<CHANNEL_INDEX>1</CHANNEL_INDEX><NAME>%1</NAME></TRACK></TRACK_LIST>"
                                    "</BWFXML>")
                                    .arg(QLatin1String(name))
                                    .toUtf8();
        WriteBytes(tracks.last(), WavBuilder()
                                      .Chunk("bext", BextBody("T01", 1728000000, 1, {}, {}))
                                      .Fmt(1, 1, 48000, 24)
                                      .Data(SampleBytes(3 * 4800, std::uint32_t(number)))
                                      .Chunk("iXML", ixml)
                                      .Build());
    }
    // One file is twice as long as the other, and neither has iXML or a start time, so nothing but
    // the names ties them together. Two separate songs must not be joined for their names alone.
    WriteBytes(In(QStringLiteral("Song_1.wav")), MonoWav(16, SampleBytes(96000, 5)));
    WriteBytes(In(QStringLiteral("Song_2.wav")), MonoWav(16, SampleBytes(48000, 6)));

    // The real run is made at once: it prints the same listing, refuses Song and still writes T01,
    // so the status is 1 although a file comes out.
    const Result run = Cli({QStringLiteral("-d"), QStringLiteral("out"), In(QStringLiteral("T01_4.WAV")),
                            In(QStringLiteral("Song_2.wav"))});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(
        run.out.contains(QStringLiteral("T01.WAV                            3  Pending; Starts 10:00:00.000, "
                                        "Scene 7\n    Track 1   T01_1.WAV  14,400 bytes\n")))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("    Track 4   T01_4.WAV  14,400 bytes\n"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral(
        "Song.wav                           -  Source invalid: named like a recorder's tracks, but nothing shows "
        "they are one recording: no iXML names them one take, and no two share format, length and start")))
        << run.out.toStdString();
    const QString joined = Out(QStringLiteral("T01.WAV"));
    EXPECT_EQ(FfprobeLayout(joined).section(u' ', 0, 0), QStringLiteral("3"));
    ExpectChannelsAre(joined, tracks);
    const QByteArray bytes = ReadBytes(joined);
    // Byte 40 holds the mask only while fmt is the first chunk, so this also needs bext and iXML
    // to come after it.
    EXPECT_EQ(bytes.mid(40, 4), LE32(0)) << "tracks play at no speaker position";
    const qsizetype start = bytes.indexOf("<BWFXML>");
    // The closing tag has 9 characters; adding them ends the slice just behind it.
    const QByteArray ixml = bytes.mid(start, bytes.indexOf("</BWFXML>") + 9 - start);
    int count = 0;
    // The entries keep the recorder's numbers 1, 2 and 4, gap included. The parentheses around the
    // list keep its commas from splitting the macro's arguments.
    EXPECT_EQ(IxmlTrackNames(ixml, &count), (QStringList{"1=Boom", "2=Lav 1", "4=Lav 3"}));
    EXPECT_EQ(count, 3);
    const std::optional<BroadcastView> bext = ReadBroadcastWithSndfile(joined);
    ASSERT_TRUE(bext);
    // The joined file starts when its tracks did, so it can still be lined up with other
    // recordings.
    EXPECT_EQ(bext->timeReference, 1728000000u);
    EXPECT_TRUE(bext->codingHistory.endsWith(",M=multitrack,T=Braidwell 1.0\r\n")) << bext->codingHistory.toStdString();
    EXPECT_FALSE(QFile::exists(Out(QStringLiteral("Song.wav"))));
}

TEST_F(CliTest, ConventionsOptionChoosesWhatNamesMean)
{
    for (const char* role : {"L", "R", "C"})
        WriteBytes(In(QStringLiteral("Mix %1.wav").arg(QLatin1String(role))), MonoWav(16, SampleBytes(200, 1)));
    const Result all = Cli({QStringLiteral("-n"), QStringLiteral("-d"), QStringLiteral("out"), In("Mix L.wav")});
    EXPECT_TRUE(all.out.startsWith(QStringLiteral("Mix.wav                            3  Pending")))
        << all.out.toStdString();
    // With every convention in force, L, R and C form one set of three. With "blank" alone C has
    // no meaning, and the same folder gives a pair.
    const Result pairs = Cli({QStringLiteral("-n"), QStringLiteral("--conventions"), QStringLiteral("blank"),
                              QStringLiteral("-d"), QStringLiteral("out"), In("Mix L.wav")});
    EXPECT_TRUE(pairs.out.startsWith(QStringLiteral("Mix.wav                            2  Pending")))
        << pairs.out.toStdString();
    // One valid name does not save the list: an unknown one beside it refuses the whole option,
    // and the message lists what could have been meant.
    const Result unknown = Cli({QStringLiteral("--conventions"), QStringLiteral("blank,quad"), QStringLiteral("-d"),
                                QStringLiteral("out"), In("Mix L.wav")});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.err, QStringLiteral("braidwell-cli: unknown naming convention in \"blank,quad\"; the conventions "
                                          "are dot, blank, surround, tracks, tr\n"));
    // Only a comma and blanks: an empty choice is a wrong command line, and is not quietly taken
    // for all conventions or for none.
    const Result none = Cli({QStringLiteral("--conventions"), QStringLiteral(" , "), QStringLiteral("-d"),
                             QStringLiteral("out"), In("Mix L.wav")});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_TRUE(none.err.startsWith(QStringLiteral("braidwell-cli: --conventions names no naming convention")))
        << none.err.toStdString();
}

TEST_F(CliTest, SplitsAFileNamedByItselfAsTheDryRunSays)
{
    const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
    ASSERT_FALSE(sox.isEmpty()) << "the set-up script installs sox";
    // sox writes 5.1 with its channel mask; a folder beside it gives nothing to split.
    const QString film = In(QStringLiteral("Film.WAV"));
    ASSERT_EQ(QProcess::execute(
                  sox, {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-b"),
                        QStringLiteral("24"), QStringLiteral("-c"), QStringLiteral("6"), film, QStringLiteral("synth"),
                        QStringLiteral("0.5"), QStringLiteral("sine"), QStringLiteral("100"), QStringLiteral("sine"),
                        QStringLiteral("200"), QStringLiteral("sine"), QStringLiteral("300")}),
              0);
    ASSERT_TRUE(QDir().mkdir(In(QStringLiteral("folder"))));
    // The copies are named like the tracks of one take, but each has six channels.
    ASSERT_TRUE(QFile::copy(film, In(QStringLiteral("folder/Take_1.wav"))));
    ASSERT_TRUE(QFile::copy(film, In(QStringLiteral("folder/Take_2.wav"))));

    const QStringList arguments{QStringLiteral("-d"), QStringLiteral("out"), film};
    const Result dry = Cli(QStringList{QStringLiteral("-n")} + arguments);
    EXPECT_EQ(dry.exitCode, 0) << dry.err.toStdString();
    // A mono takes its channel's role before the extension, and the extension keeps the capitals
    // of Film.WAV. The sizes are again 24,000 samples of 3 bytes.
    EXPECT_TRUE(
        dry.out.startsWith(QStringLiteral("Film.WAV                           6  Pending\n"
                                          "    L         Film.L.WAV    72,000 bytes\n"
                                          "    R         Film.R.WAV    72,000 bytes\n"
                                          "    C         Film.C.WAV    72,000 bytes\n"
                                          "    LFE       Film.LFE.WAV  72,000 bytes\n")))
        << dry.out.toStdString();
    EXPECT_TRUE(QDir(Out(QString())).isEmpty());

    const Result run = Cli(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Film.WAV: Processed\n"))) << run.out.toStdString();
    qint64 written = 0;
    const QStringList roles{"L", "R", "C", "LFE", "Ls", "Rs"};
    for (int i = 0; i < roles.size(); ++i) {
        const QString mono = Out(QStringLiteral("Film.%1.WAV").arg(roles.at(i)));
        // The sizes of the monos are added up to be held against the Required line of the dry run,
        // which was printed before any of them existed.
        written += QFileInfo(mono).size();
        const QString remixed = m_folder.filePath(QStringLiteral("remix.wav"));
        // -D turns off sox's dither; with it the reference could differ from the source in its
        // lowest bit. The program only has to copy samples here, so the comparison is exact.
        ASSERT_EQ(QProcess::execute(
                      sox, {QStringLiteral("-D"), film, remixed, QStringLiteral("remix"), QString::number(i + 1)}),
                  0);
        EXPECT_EQ(ReadWithSndfile(mono).data, ReadWithSndfile(remixed).data) << roles.at(i).toStdString();
    }
    EXPECT_TRUE(dry.out.contains(QStringLiteral("Required:  %1 bytes\n").arg(FormatNumber(written))))
        << dry.out.toStdString();

    // A folder gives takes to join: its files of several channels are refused, never split.
    const Result folder =
        Cli({QStringLiteral("-n"), QStringLiteral("-d"), QStringLiteral("out"), In(QStringLiteral("folder"))});
    // Status 1 where the same file named by itself was split: what a source means depends on
    // whether it was named or found in a folder.
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_TRUE(folder.out.contains(QStringLiteral("is not mono (6 channels)"))) << folder.out.toStdString();
}

TEST_F(CliTest, ASplitInterruptedOrKilledLeavesNoMono)
{
    // A sparse stereo file of 1 GB: long enough a split to interrupt.
    constexpr qint64 kData = 1000000000;
    const QString path = In(QStringLiteral("Long.wav"));
    // A header alone with the full size in its field, then stretched, so a gigabyte costs hardly
    // any disk space and the split still takes long.
    ASSERT_TRUE(WriteBytes(path, WavBuilder().Fmt(1, 2, 48000, 16).DataWithSizeField({}, kData).Build()));
    ASSERT_TRUE(QFile(path).resize(44 + kData));
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        QProcess process;
        ASSERT_NO_FATAL_FAILURE(SignalWhileWriting(process, path, signal));
        // SIGKILL cannot be caught, so a killed program leaves neither a message nor a status of
        // its own. Only the state of the folder can be checked then.
        if (signal == SIGTERM) {
            EXPECT_EQ(process.exitCode(), 128 + signal);
            EXPECT_EQ(QString::fromLocal8Bit(process.readAllStandardError()),
                      QStringLiteral("braidwell-cli: interrupted: the unfinished monos of %1 were discarded; 0 more "
                                     "files were not written\n")
                          .arg(path));
        }
        // No mono has a name; what a killed run leaves unnamed is gone with it, or removed by the next.
        const Result next = Cli({QStringLiteral("-n"), QStringLiteral("-d"), Out(QString()), path});
        EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
        // Leftovers are tolerated only under names that begin with a dot. A mono under its proper
        // name would look finished to the user.
        for (const QString& name : QDir(Out(QString())).entryList(QDir::Files | QDir::Hidden))
            EXPECT_TRUE(name.startsWith(u'.')) << name.toStdString();
        EXPECT_FALSE(QFile::exists(Out(QStringLiteral("Long.L.wav"))));
        EXPECT_FALSE(QFile::exists(Out(QStringLiteral("Long.R.wav"))));
    }
}

// ---- The dry run is the run at the limits of the destination and of the system ----

// A file of channels channels of 16-bit samples named by itself, to be split.
QByteArray Multichannel(std::uint16_t channels)
{
    // 200 bytes for each channel give 100 frames, whatever the number of channels.
    return WavBuilder().Fmt(1, channels, 48000, 16).Data(SampleBytes(qsizetype(channels) * 200, 1)).Build();
}

// A source whose name is as long as the file system takes gives monos two bytes longer: the
// dry run refuses the row as the run does, and the other take is written.
TEST_F(CliTest, AMonoNameLongerThanTheDestinationTakesIsRefusedByTheDryRunAsByTheRun)
{
    struct statvfs volume {};
    ASSERT_EQ(::statvfs(QFile::encodeName(Out(QString())).constData(), &volume), 0);
    const auto longest = qsizetype(volume.f_namemax);
    // The stem and ".wav" together fill the longest name exactly, and the ".L" of a mono goes
    // beyond it. Where 255 bytes are allowed, the stem has 251 and the source 255, and Long names
    // such as this one give a mono of 257.
    const QString stem(longest - 4, u'x');
    ASSERT_TRUE(WriteBytes(In(stem + QStringLiteral(".wav")), Multichannel(2)));
    PutPair(QStringLiteral("Take"), MonoWav(16, SampleBytes(100, 1)), MonoWav(16, SampleBytes(100, 2)));
    const QStringList arguments{QStringLiteral("-d"), Out(QString()), In(stem + QStringLiteral(".wav")),
                                In(QStringLiteral("Take L.wav"))};
    const QString reason =
        QStringLiteral("its name is %1 bytes long; the destination's file system takes names of up to %2 bytes")
            .arg(longest + 2)
            .arg(longest);

    const Result dry = Cli(QStringList{QStringLiteral("-n")} + arguments);
    EXPECT_EQ(dry.exitCode, 1);
    EXPECT_TRUE(dry.out.contains(QStringLiteral("  Refused: ") + reason + u'\n')) << dry.out.toStdString();
    EXPECT_TRUE(QDir(Out(QString())).isEmpty());

    const Result run = Cli(QStringList{QStringLiteral("-q")} + arguments);
    EXPECT_EQ(run.exitCode, 1);
    // The message names the mono that could not be written, not the source, because the length of
    // that name is the trouble.
    EXPECT_EQ(run.err, QStringLiteral("braidwell-cli: %1 was not written: %2.\n")
                           .arg(QDir::cleanPath(Out(stem + QStringLiteral(".L.wav"))), reason));
    // The refused split leaves nothing, not even its other mono, and the take named after it is
    // still written.
    EXPECT_EQ(QDir(Out(QString())).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Take.wav")});
}

// A split holds every mono open until all take their names. The program raises its limit of
// open files to the most it may have; where that is still too few for a row, the dry run
// refuses it as the run does, with both numbers, and a smaller split is written.
TEST_F(CliTest, ASplitNeedingMoreOpenFilesThanAllowedIsRefusedByTheDryRunAsByTheRun)
{
    ASSERT_TRUE(WriteBytes(In(QStringLiteral("Wide.wav")), Multichannel(16)));
    ASSERT_TRUE(WriteBytes(In(QStringLiteral("Four.wav")), Multichannel(4)));
    // The program run under a limit of open files set by the shell ("-n 32": soft and hard alike).
    const auto underLimit = [&](const QString& limit, const QStringList& arguments) {
        // The word after the script is its $0, so "$0" with "$@" is the program and its arguments.
        // The limit set by the shell passes on through exec.
        return Run(
            QStringLiteral("bash"),
            QStringList{QStringLiteral("-c"), QStringLiteral("ulimit %1 && exec \"$0\" \"$@\"").arg(limit), Program()}
                + arguments);
    };
    const QStringList arguments{QStringLiteral("-d"), Out(QString()), In(QStringLiteral("Wide.wav")),
                                In(QStringLiteral("Four.wav"))};
    const Result dry = underLimit(QStringLiteral("-n 32"), QStringList{QStringLiteral("-n")} + arguments);
    EXPECT_EQ(dry.exitCode, 1) << dry.err.toStdString();
    // The first capture is the whole reason and the second the number of files. The number is read
    // from the output and not fixed here, since it includes whatever the program holds open for
    // itself.
    static const QRegularExpression refusal(QStringLiteral(
        "Refused: (it needs (\\d+) files open at once; the system lets this program open 32 \\(ulimit -n\\))\n"));
    const QRegularExpressionMatch said = refusal.match(dry.out);
    ASSERT_TRUE(said.hasMatch()) << dry.out.toStdString();
    // The source, and each mono with its folder.
    EXPECT_GT(said.captured(2).toInt(), 1 + 2 * 16);
    EXPECT_TRUE(QDir(Out(QString())).isEmpty());

    const Result run = underLimit(QStringLiteral("-n 32"), QStringList{QStringLiteral("-q")} + arguments);
    EXPECT_EQ(run.exitCode, 1);
    // The reason caught from the dry run is put into the expected message, so the two must agree
    // to the letter, number included.
    EXPECT_EQ(run.err, QStringLiteral("braidwell-cli: %1 was not written: %2.\n")
                           .arg(QDir::cleanPath(Out(QStringLiteral("Wide_1.wav"))), said.captured(1)));
    // These headers carry no channel mask, so the four channels have no speaker roles and their
    // monos are numbered from 1.
    QStringList four;
    for (int track = 1; track <= 4; ++track)
        four << QStringLiteral("Four_%1.wav").arg(track);
    EXPECT_EQ(QDir(Out(QString())).entryList(QDir::Files | QDir::Hidden, QDir::Name), four);

    // A lower soft limit is raised to the hard one: the wide split is written.
    struct rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    // A program may raise its soft limit only as far as the hard one. Where that is below 64 there
    // may be too little room for the wide split, and the check would fail for the machine's sake.
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < 64)
        GTEST_SKIP() << "the hard limit of open files is " << limit.rlim_max;
    const Result raised = underLimit(QStringLiteral("-S -n 32"), {QStringLiteral("-q"), QStringLiteral("-d"),
                                                                  Out(QString()), In(QStringLiteral("Wide.wav"))});
    EXPECT_EQ(raised.exitCode, 0) << raised.err.toStdString();
    // The four monos of the earlier run and the sixteen of this one; hidden files are listed too,
    // so a leftover would raise the number.
    EXPECT_EQ(QDir(Out(QString())).entryList(QDir::Files | QDir::Hidden).size(), 4 + 16);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Nothing left out without a word: takes of one name in two letter cases, the stems of 6.1 and
// SDDS 7.1, a file beside a take that joins nothing, and the spelling of a joined extension.
// ---------------------------------------------------------------------------------------------

namespace {

// A mono 24-bit sine of sox's at frequency, half a second long.
void PutSine(const QString& path, int frequency)
{
    // A failed assertion leaves only this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE and do not go on without the file.
    const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
    ASSERT_FALSE(sox.isEmpty()) << "the set-up script installs sox";
    ASSERT_EQ(
        QProcess::execute(sox, {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("48000"),
                                QStringLiteral("-b"), QStringLiteral("24"), QStringLiteral("-c"), QStringLiteral("1"),
                                path, QStringLiteral("synth"), QStringLiteral("0.5"), QStringLiteral("sine"),
                                QString::number(frequency), QStringLiteral("vol"), QStringLiteral("0.5")}),
        0);
}

TEST_F(CliTest, TakesOfOneNameInTwoLetterCasesAreSaidAndExitOne)
{
    PutPair(QStringLiteral("Take"), MonoWav(16, SampleBytes(200, 1)), MonoWav(16, SampleBytes(200, 2)));
    // Only letter case separates the two takes. On a file system that ignores it, Take.wav and
    // take.wav are one file, and the second join would replace the first.
    PutPair(QStringLiteral("take"), MonoWav(16, SampleBytes(200, 3)), MonoWav(16, SampleBytes(200, 4)));
    // The folder named both halves of the second take, so each gets a line. Passing all the texts
    // to one arg call fills both places of %3.
    const QString said =
        QStringLiteral(
            "braidwell-cli: %1: left out, its output take.wav is already the output of %3\n"
            "braidwell-cli: %2: left out, its output take.wav is already the output of %3\n")
            .arg(In(QStringLiteral("take L.wav")), In(QStringLiteral("take R.wav")), In(QStringLiteral("Take L.wav")));
    const Result dry = Cli({QStringLiteral("-n"), QStringLiteral("-d"), QStringLiteral("out"), In(QString())});
    EXPECT_EQ(dry.exitCode, 1);
    EXPECT_EQ(dry.err, said);
    const Result run = Cli({QStringLiteral("-q"), QStringLiteral("-d"), QStringLiteral("out"), In(QString())});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, said);
    EXPECT_EQ(QDir(Out(QString())).entryList(QDir::Files), QStringList{QStringLiteral("Take.wav")});
    // Skipping the 44 bytes of header leaves the samples, which must be those of Take. The file
    // name alone would not show whose audio was written.
    EXPECT_EQ(ReadBytes(Out(QStringLiteral("Take.wav"))).mid(44),
              InterleavedFrames(SampleBytes(200, 1), SampleBytes(200, 2), 2, 0));
}

TEST_F(CliTest, JoinsSixPointOneAndSddsStemsAndSplitsThemBackToTheirNames)
{
    const struct Case {
        const char* take;
        QStringList roles;  // as a DAW lists them
        QStringList order;  // in the joined file
        // Both masks extend the 0x3F of 5.1: 0x13F adds 0x100 for the back centre, and 0xFF adds
        // 0x40 and 0x80 for the two positions beside the front centre. Channels are stored by
        // rising bit, which is why the added ones come last in order.
        std::uint32_t mask;
        const char* layout;  // as ffprobe names it
    } cases[] = {
        {"Six",
         {"L", "C", "R", "Ls", "Cs", "Rs", "LFE"},
         {"L", "R", "C", "LFE", "Ls", "Rs", "Cs"},
         0x13F,
         "7 6.1(back)"},
        {"Sdds",
         {"L", "Lc", "C", "R", "Rc", "Ls", "Rs", "LFE"},
         {"L", "R", "C", "LFE", "Ls", "Rs", "Lc", "Rc"},
         0xFF,
         "8 7.1(wide)"},
    };
    QStringList arguments{QStringLiteral("-d"), QStringLiteral("out")};
    for (const Case& c : cases) {
        // Each stem's tone follows from its place in roles, so within a take no two stems are
        // alike and a channel in the wrong place is noticed.
        for (int i = 0; i < c.roles.size(); ++i)
            ASSERT_NO_FATAL_FAILURE(
                PutSine(In(QStringLiteral("%1.%2.wav").arg(QLatin1String(c.take), c.roles.at(i))), 100 * (i + 1)));
        // The second stem of the list stands for the whole set, so all the others have to be found
        // from it.
        arguments << In(QStringLiteral("%1.%2.wav").arg(QLatin1String(c.take), c.roles.at(1)));
    }
    const Result join = Cli(arguments);
    EXPECT_EQ(join.exitCode, 0) << join.err.toStdString();
    const QString split = m_folder.filePath(QStringLiteral("split"));
    ASSERT_TRUE(QDir().mkdir(split));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.take);
        const QString joined = Out(QStringLiteral("%1.wav").arg(QLatin1String(c.take)));
        // The name is padded to 35 characters, the column where the channel count begins in the
        // listing.
        EXPECT_TRUE(join.out.contains(QStringLiteral("%1.wav").arg(QLatin1String(c.take)).leftJustified(35)
                                      + QString::number(c.roles.size()) + QStringLiteral("  Pending\n")))
            << join.out.toStdString();
        EXPECT_EQ(FfprobeLayout(joined), QLatin1String(c.layout));
        EXPECT_EQ(ReadBytes(joined).mid(40, 4), LE32(c.mask));
        QStringList stems;
        for (const QString& role : c.order)
            stems << In(QStringLiteral("%1.%2.wav").arg(QLatin1String(c.take), role));
        ExpectChannelsAre(joined, stems);

        // Split again, each mono takes its stem's name and samples.
        const Result back = Cli({QStringLiteral("-q"), QStringLiteral("-d"), split, joined});
        EXPECT_EQ(back.exitCode, 0) << back.err.toStdString();
        for (const QString& stem : stems) {
            const QString mono = split + u'/' + QFileInfo(stem).fileName();
            ASSERT_TRUE(QFile::exists(mono)) << mono.toStdString();
            EXPECT_EQ(ReadWithSndfile(mono).data, ReadWithSndfile(stem).data) << mono.toStdString();
        }
    }
    // Seven stems and eight make 15. One more would mean a mono under a name that no stem had.
    EXPECT_EQ(QDir(split).entryList(QDir::Files).size(), 15);
}

TEST_F(CliTest, NamesAFileBesideATakeThatJoinsNothing)
{
    int frequency = 100;
    // The tone is raised before each call, so the stems run from 200 Hz upwards and each has its
    // own. Lt is the seventh file beside a complete set of six and fits no role in it.
    for (const char* role : {"L", "R", "C", "LFE", "Ls", "Rs", "Lt"})
        ASSERT_NO_FATAL_FAILURE(PutSine(In(QStringLiteral("Mix.%1.wav").arg(QLatin1String(role))), frequency += 100));
    // The dry run and the run alike.
    for (const bool dry : {true, false}) {
        SCOPED_TRACE(dry);
        QStringList arguments{QStringLiteral("-d"), QStringLiteral("out"), In(QStringLiteral("Mix.C.wav"))};
        if (dry)
            arguments.prepend(QStringLiteral("-n"));
        const Result result = Cli(arguments);
        // A file that merely lies beside a complete take is mentioned but is no failure. A take
        // left out because its output name is taken does make the status 1.
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_TRUE(result.out.startsWith(QStringLiteral(
            "Mix.wav                            6  Pending; left out: Mix.Lt.wav: no stem of that name\n")))
            << result.out.toStdString();
    }
    // The mask is that of plain 5.1, so the odd file was not taken in as a seventh channel.
    EXPECT_EQ(ReadBytes(Out(QStringLiteral("Mix.wav"))).mid(40, 4), LE32(0x3F));
    // Without the listing, on standard error.
    const Result quiet = Cli({QStringLiteral("-q"), QStringLiteral("-y"), QStringLiteral("-d"), QStringLiteral("out"),
                              In(QStringLiteral("Mix.C.wav"))});
    // -y is needed because the loop above has already written Mix.wav.
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.err, QStringLiteral("braidwell-cli: Mix.wav: left out: Mix.Lt.wav: no stem of that name\n"));
}

TEST_F(CliTest, AJoinSpellsTheExtensionAsTheSplitKeptIt)
{
    // Four channels of 3 bytes for 4,800 frames, 57,600 bytes in all.
    const QByteArray samples = SampleBytes(4 * 3 * 4800, 7);
    ASSERT_TRUE(WriteBytes(In(QStringLiteral("Scene12A_T3.WAV")),
                           WavBuilder().FmtExtensible(1, 4, 48000, 24, 24, 0).Data(samples).Build()));
    ASSERT_TRUE(QDir().mkdir(In(QStringLiteral("split"))));
    const Result split = Cli({QStringLiteral("-q"), QStringLiteral("-d"), In(QStringLiteral("split")),
                              In(QStringLiteral("Scene12A_T3.WAV"))});
    EXPECT_EQ(split.exitCode, 0) << split.err.toStdString();
    EXPECT_TRUE(QFile::exists(In(QStringLiteral("split/Scene12A_T3_4.WAV"))));
    // The source is now the folder with nothing but the monos of the split, and the joined take
    // gets back the name and the capitals of the file it came from.
    const Result join = Cli({QStringLiteral("-d"), QStringLiteral("out"), In(QStringLiteral("split"))});
    EXPECT_EQ(join.exitCode, 0) << join.err.toStdString();
    EXPECT_TRUE(join.out.startsWith(QStringLiteral("Scene12A_T3.WAV                    4  Pending")))
        << join.out.toStdString();
    EXPECT_EQ(QDir(Out(QString())).entryList(QDir::Files), QStringList{QStringLiteral("Scene12A_T3.WAV")});
    // After the way through split and join the samples are those of the first file byte for byte,
    // so neither the order of the channels nor their depth was changed.
    EXPECT_EQ(ReadWithSndfile(Out(QStringLiteral("Scene12A_T3.WAV"))).data, samples);
}

// ---------------------------------------------------------------------------------------------
// --skip-existing after an earlier split lost a mono: the missing monos are written beside those
// kept, and the exit status is 0 only when the set is complete.

TEST_F(CliTest, SkipExistingCompletesAnEarlierSplitsSet)
{
    const QString path = In(QStringLiteral("Poly.wav"));
    ASSERT_TRUE(WriteBytes(path, WavBuilder().Fmt(1, 3, 48000, 16).Data(SampleBytes(3 * 2 * 1000, 3)).Build()));
    const QStringList names{QStringLiteral("Poly_1.wav"), QStringLiteral("Poly_2.wav"), QStringLiteral("Poly_3.wav")};
    // Hidden entries are listed too, and System adds links that lead nowhere, so whatever a run
    // leaves behind spoils the comparison with the names expected.
    const auto listing = [&] { return QDir(Out(QString())).entryList(QDir::Files | QDir::Hidden | QDir::System); };
    ASSERT_EQ(Cli({QStringLiteral("-q"), QStringLiteral("-d"), Out(QString()), path}).exitCode, 0);
    ASSERT_EQ(listing(), names);
    const QByteArray first = ReadBytes(Out(names[0]));
    const QByteArray second = ReadBytes(Out(names[1]));
    // Takes away the middle mono, as if an earlier split had lost it. Its bytes were read before,
    // to be compared with what is written in its place.
    ASSERT_TRUE(QFile::remove(Out(names[1])));

    const QStringList skip{QStringLiteral("--skip-existing"), QStringLiteral("-d"), Out(QString()), path};
    const Result dry = Cli(QStringList{QStringLiteral("-n")} + skip);
    EXPECT_EQ(dry.exitCode, 0) << dry.err.toStdString();
    // The row still says Pending, since one mono is to be written, and names the two that would be
    // kept.
    EXPECT_TRUE(dry.out.contains(QStringLiteral("Pending, exists: would keep Poly_1.wav and Poly_3.wav\n")))
        << dry.out.toStdString();
    const Result run = Cli(skip);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(
        QStringLiteral("Poly.wav: Processed, kept the existing Poly_1.wav and Poly_3.wav, wrote Poly_2.wav\n")))
        << run.out.toStdString();
    EXPECT_EQ(listing(), names);
    // The kept mono is unchanged. The one written anew equals the lost one, so the set is the same
    // as if a single run had made it.
    EXPECT_EQ(ReadBytes(Out(names[0])), first);
    EXPECT_EQ(ReadBytes(Out(names[1])), second) << "the mono the whole split wrote";

    // A file in a mono's place that is none of the source's: the set cannot be completed.
    ASSERT_TRUE(WriteBytes(Out(names[2]), MonoWav(16, SampleBytes(2 * 400, 9))));
    ASSERT_TRUE(QFile::remove(Out(names[1])));
    const QString reason = QStringLiteral(
        "the file there is no mono of Poly.wav at its rate and length; kept, it would leave the set incomplete");
    const Result refusedDry = Cli(QStringList{QStringLiteral("-n")} + skip);
    EXPECT_EQ(refusedDry.exitCode, 1);
    EXPECT_TRUE(refusedDry.out.contains(QStringLiteral("Refused: ") + reason)) << refusedDry.out.toStdString();
    const Result refused = Cli(skip);
    EXPECT_EQ(refused.exitCode, 1);
    // The message names the file that stands in the way, Poly_3.wav, and not the mono that is
    // missing.
    EXPECT_TRUE(refused.err.contains(QStringLiteral("%1 was not written: %2.").arg(Out(names[2]), reason)))
        << refused.err.toStdString();
    // Poly_2.wav is still missing although nothing stood in its place: a refused row writes none
    // of its files, so no set is left that mixes two recordings.
    EXPECT_EQ(listing(), (QStringList{names[0], names[2]}));
}

// ---------------------------------------------------------------------------------------------
// A pair named by a convention left out of --conventions is refused for that, not as a surround
// set short of a stem, and a pair that would be refused anyway keeps its own reason too.

TEST_F(CliTest, APairOfAConventionLeftOutSaysWhichAndKeepsItsOwnReason)
{
    PutPair(QStringLiteral("Scene1"), MonoWav(16, SampleBytes(100, 1)), MonoWav(16, SampleBytes(100, 2)));
    // The halves differ in sample rate, so this pair could not be joined even with its convention
    // in force.
    PutPair(QStringLiteral("Scene2"), MonoWav(16, SampleBytes(100, 3), 44100), MonoWav(16, SampleBytes(100, 4)));
    const Result result = Cli({QStringLiteral("-n"), QStringLiteral("-q"), QStringLiteral("--conventions"),
                               QStringLiteral("dot,surround"), QStringLiteral("-d"), Out(QString()),
                               In(QStringLiteral("Scene1 L.wav")), In(QStringLiteral("Scene2 L.wav"))});
    EXPECT_EQ(result.exitCode, 1);
    // Scene1 has the convention alone against it. Scene2 gets both reasons in one line, so the
    // user does not allow the convention only to meet the next refusal.
    EXPECT_EQ(
        result.err.split(u'\n', Qt::SkipEmptyParts),
        (QStringList{QStringLiteral("braidwell-cli: Scene1.wav: Source invalid: named by the * L/ R convention, "
                                    "which is not in force"),
                     QStringLiteral("braidwell-cli: Scene2.wav: Source invalid: named by the * L/ R convention, "
                                    "which is not in force; sample rates differ (left 44100 Hz, right 48000 Hz)")}));
}

}  // namespace

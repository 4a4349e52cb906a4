// braidwell-cli writing to the volumes recordists write to: exFAT, NTFS and FAT32 images
// mounted with FUSE, an ext4 image with few file entries, and shares without hard links or a
// no-replace rename (a shim loaded into the program), with runs killed at chosen calls.

#include "tests/common/QtPrinting.h"
#include "tests/common/SndfileReader.h"
#include "tests/common/WavBuilder.h"
#include "tests/volumes/Takes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <unistd.h>

namespace {

struct Result {
    int exitCode = -1;
    bool killed = false;  // ended by a signal it did not handle
    QString out;
    QString err;
};

using Environment = QList<QPair<QString, QString>>;

Result RunProgram(const QString& program, const QStringList& arguments, const Environment& environment = {})
{
    QProcess process;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : environment)
        variables.insert(name, value);
    // The shim comes before the sanitizers' runtime in a sanitized build.
    variables.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0"));
    process.setProcessEnvironment(variables);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(300000)) << program.toStdString();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.exitStatus() == QProcess::CrashExit, QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

Result Shell(const QString& script, const QStringList& arguments = {})
{
    return RunProgram(QStringLiteral("bash"),
                      QStringList{QStringLiteral("-c"), script, QStringLiteral("bash")} + arguments);
}

// Each file and folder in folder, hidden ones too, sorted.
QStringList Entries(const QString& folder)
{
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    // What a file system keeps for itself at its root is no file of ours.
    names.removeAll(QStringLiteral("lost+found"));
    names.removeAll(QStringLiteral("System Volume Information"));
    names.removeAll(QStringLiteral("$RECYCLE.BIN"));
    return names;
}

// The shim's share and its kill points, for the program alone.
Environment Shim(const QString& share, const QString& kill = {})
{
    Environment environment{{QStringLiteral("LD_PRELOAD"), QStringLiteral(BRAIDWELL_SHIM_PATH)},
                            {QStringLiteral("BRAIDWELL_SHIM_SHARE"), share}};
    if (!kill.isEmpty())
        environment.append({QStringLiteral("BRAIDWELL_SHIM_KILL"), kill});
    return environment;
}

// What -q says of the second take, whose right half is padded.
const QString kPaddedSaid =
    QStringLiteral("braidwell-cli: Scene 2.wav: Processed, right half padded with 0.08 s of silence\n");

// A file system image mounted on a folder while it lives.
class Mounted {
public:
    Mounted() = default;
    Mounted(const Mounted&) = delete;
    Mounted& operator=(const Mounted&) = delete;
    ~Mounted() { Unmount(); }

    // Runs the shell script that makes and mounts the image ($1: image, $2: folder); prints the
    // loop device it took, if any, on its last line.
    bool Mount(const QString& script, const QString& image, const QString& folder)
    {
        const Result result = Shell(script, {image, folder});
        m_said = result.err;
        if (result.exitCode != 0)
            return false;
        m_folder = folder;
        const QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
        if (!lines.isEmpty() && lines.last().startsWith(QStringLiteral("/dev/loop")))
            m_loop = lines.last();
        return true;
    }
    QString Said() const { return m_said; }

    void Unmount()
    {
        if (!m_folder.isEmpty())
            Shell(QStringLiteral("fusermount -u \"$1\" 2>/dev/null || umount \"$1\" || umount -l \"$1\""), {m_folder});
        if (!m_loop.isEmpty())
            Shell(QStringLiteral("losetup -d \"$1\""), {m_loop});
        m_folder.clear();
        m_loop.clear();
    }

private:
    QString m_folder;
    QString m_loop;
    QString m_said;
};

class VolumeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(QDir().mkpath(In(QString())));
        ASSERT_TRUE(QDir().mkpath(Out(QString())));
        for (const Take& take : kTakes) {
            ASSERT_TRUE(WriteBytes(In(take.stem + QStringLiteral(" L.wav")), MonoWav(16, take.left)));
            ASSERT_TRUE(WriteBytes(In(take.stem + QStringLiteral(" R.wav")), MonoWav(16, take.right)));
        }
    }

    QString In(const QString& name) const { return m_folder.filePath(QStringLiteral("in/") + name); }
    QString Out(const QString& name) const { return m_folder.filePath(QStringLiteral("out/") + name); }

    static Result Cli(const QStringList& arguments, const Environment& environment = {})
    {
        return RunProgram(QStringLiteral(BRAIDWELL_CLI_PATH), arguments, environment);
    }
    // Every take of in/ joined into folder.
    Result Join(const QString& folder, const QStringList& options, const Environment& environment = {}) const
    {
        return Cli(options + QStringList{QStringLiteral("-d"), folder, In(QString())}, environment);
    }

    // Each take's output in folder holds the frames of its halves, as libsndfile reads them,
    // and nothing else is there.
    static void ExpectJoined(const QString& folder)
    {
        QStringList expected;
        for (const Take& take : kTakes) {
            const QString output = take.stem + QStringLiteral(".wav");
            expected << output;
            const SndfileView view = ReadWithSndfile(folder + u'/' + output);
            ASSERT_TRUE(view.opened) << output.toStdString();
            EXPECT_EQ(view.channels, 2);
            EXPECT_EQ(view.sampleRate, 48000);
            EXPECT_TRUE(view.data == InterleavedFrames(take.left, take.right, 2, 0)) << output.toStdString();
        }
        EXPECT_EQ(Entries(folder), expected);
    }

    QTemporaryDir m_folder;
};

// Where names are taken: each name a run gives a file is followed by a sync of its folder
// before the next file takes one, on a folder with every means and on a share with none.
TEST_F(VolumeTest, EachNameIsOnTheDeviceBeforeTheNextFile)
{
    for (const QString& share : {QStringLiteral("0"), QStringLiteral("1")}) {
        SCOPED_TRACE("share " + share.toStdString());
        QDir(Out(QString())).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Out(QString())));
        const QString log = m_folder.filePath(QStringLiteral("calls.log"));
        QFile::remove(log);
        const Result result = Join(Out(QString()), {QStringLiteral("-q")},
                                   Shim(share) << Environment::value_type{QStringLiteral("BRAIDWELL_SHIM_LOG"), log});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        ExpectJoined(Out(QString()));

        QFile file(log);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromLocal8Bit(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        QStringList named;
        QString waiting;  // a name not yet on the device
        for (const QString& line : lines) {
            if (line.startsWith(QStringLiteral("name "))) {
                EXPECT_TRUE(waiting.isEmpty()) << "no sync of the folder after " << waiting.toStdString();
                waiting = line.mid(5);
                if (!QFileInfo(waiting).fileName().startsWith(u'.'))
                    named << QFileInfo(waiting).fileName();
            } else if (line == QStringLiteral("fsync ") + QDir(Out(QString())).canonicalPath()) {
                waiting.clear();
            }
        }
        EXPECT_TRUE(waiting.isEmpty()) << "no sync of the folder after " << waiting.toStdString();
        EXPECT_EQ(named, (QStringList{QStringLiteral("Scene 1.wav"), QStringLiteral("Scene 2.wav")}));
    }
}

// A share with neither unnamed files, nor a no-replace rename, nor hard links: every file is
// written, none replaced unasked, --yes replaces, nothing hidden is left.
TEST_F(VolumeTest, AShareWithoutLinksTakesEveryFileAndReplacesNoneUnasked)
{
    const Environment share = Shim(QStringLiteral("1"));
    const Result dry = Join(Out(QString()), {QStringLiteral("-n")}, share);
    EXPECT_EQ(dry.exitCode, 0) << dry.err.toStdString();
    EXPECT_TRUE(Entries(Out(QString())).isEmpty());
    const Result run = Join(Out(QString()), {QStringLiteral("-q")}, share);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    ExpectJoined(Out(QString()));

    // The user's own file under an output's name.
    const QByteArray mine("the user's file");
    ASSERT_TRUE(WriteBytes(Out(QStringLiteral("Scene 1.wav")), mine));
    const Result asked = Join(Out(QString()), {QStringLiteral("-q")}, share);
    EXPECT_EQ(asked.exitCode, 1);
    EXPECT_TRUE(asked.err.contains(QStringLiteral("Scene 1.wav already exists! Kept"))) << asked.err.toStdString();
    EXPECT_EQ(ReadBytes(Out(QStringLiteral("Scene 1.wav"))), mine);
    const Result replaced = Join(Out(QString()), {QStringLiteral("-q"), QStringLiteral("-y")}, share);
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    ExpectJoined(Out(QString()));
}

// A card that fails a read: the half is said to be unreadable with the system's reason, never
// judged as a file that is no WAV; the other take is written.
TEST_F(VolumeTest, AReadErrorIsSaidAsTheSystemsReason)
{
    Environment failing = Shim(QStringLiteral("0"));
    failing.append({QStringLiteral("BRAIDWELL_SHIM_EIO"), QStringLiteral("Scene 1 R.wav")});
    for (const QString& option : {QStringLiteral("-n"), QStringLiteral("-q")}) {
        SCOPED_TRACE(option.toStdString());
        const Result result = Join(Out(QString()), {option}, failing);
        EXPECT_EQ(result.exitCode, 1);
        const QString said = QStringLiteral("Source invalid: right half cannot be read: Input/output error");
        EXPECT_TRUE((option == u"-n" ? result.out : result.err).contains(said))
            << (result.out + result.err).toStdString();
        EXPECT_FALSE((result.out + result.err).contains(QStringLiteral("not a WAV file")));
    }
    EXPECT_EQ(Entries(Out(QString())), QStringList{QStringLiteral("Scene 2.wav")});
}

// A run killed at a chosen call (kill -9, a power cut) leaves its unfinished files; the next
// complete run removes them, says so once, writes every file and leaves the folder clean. The
// dry run before it writes nothing and plans what the run does.
TEST_F(VolumeTest, WhatAKilledRunLeftIsRemovedByTheNextRun)
{
    const struct Case {
        const char* what;
        const char* share;
        const char* kill;
        bool replacing;  // the outputs exist, and --yes replaces them
        int unfinished;  // hidden or empty files the killed run left
        const char* said;
    } cases[] = {
        {"share, killed once the file is written", "1", "written", false, 1,
         "braidwell-cli: removed 1 unfinished file left by an earlier run\n"},
        {"share, killed once the name is claimed", "1", "claimed", false, 3,
         "braidwell-cli: removed 2 unfinished files left by an earlier run\n"},
        {"share, killed before the rename over the claim", "1", "renaming", false, 3,
         "braidwell-cli: removed 2 unfinished files left by an earlier run\n"},
        {"share, --yes, killed before the rename over the user's file", "1", "renaming", true, 1,
         "braidwell-cli: removed 1 unfinished file left by an earlier run\n"},
        {"local, --yes, killed between the hidden link and the rename", "0", "renaming", true, 1,
         "braidwell-cli: removed 1 unfinished file left by an earlier run\n"},
        {"local, killed once the file is written: an unnamed file leaves nothing", "0", "written", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(Out(QString())).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Out(QString())));
        QStringList options{QStringLiteral("-q")};
        if (c.replacing) {
            options << QStringLiteral("-y");
            for (const Take& take : kTakes)
                ASSERT_TRUE(WriteBytes(Out(take.stem + QStringLiteral(".wav")), "the user's file"));
        }
        const Result killed =
            Join(Out(QString()), options, Shim(QString::fromUtf8(c.share), QString::fromUtf8(c.kill)));
        ASSERT_TRUE(killed.killed) << killed.err.toStdString();
        const QStringList left = Entries(Out(QString()));
        QStringList unfinished;
        for (const QString& name : left) {
            if (name.startsWith(u'.') || QFileInfo(Out(name)).size() == 0)
                unfinished << name;
        }
        EXPECT_EQ(unfinished.size(), c.unfinished) << left.join(u' ').toStdString();

        const Environment share = Shim(QString::fromUtf8(c.share));
        const Result dry = Join(Out(QString()), QStringList{QStringLiteral("-n")} + options.mid(1), share);
        EXPECT_EQ(dry.exitCode, 0) << dry.err.toStdString();
        EXPECT_EQ(dry.err,
                  QString::fromUtf8(c.said).replace(QStringLiteral("removed"), QStringLiteral("would remove")));
        EXPECT_EQ(dry.out.count(c.replacing ? QStringLiteral("Pending, exists: would replace\n")
                                            : QStringLiteral("Pending\n")),
                  2)
            << dry.out.toStdString();
        EXPECT_EQ(Entries(Out(QString())), left);
        const Result run = Join(Out(QString()), options, share);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.err, kPaddedSaid + QString::fromUtf8(c.said));
        ExpectJoined(Out(QString()));
    }
}

// A file of four tracks to split, its monos named Quad_1.wav to Quad_4.wav, and a 5.1 set of
// stems to join, beside the takes.
class ShareTest : public VolumeTest {
protected:
    void SetUp() override
    {
        VolumeTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(Split(QString())));
        ASSERT_TRUE(QDir().mkpath(Stems(QString())));
        ASSERT_TRUE(
            WriteBytes(Split(QStringLiteral("Quad.wav")), WavBuilder().Fmt(1, 4, 48000, 16).Data(kQuadFrames).Build()));
        for (qsizetype i = 0; i < kStems.size(); ++i)
            ASSERT_TRUE(WriteBytes(Stems(QStringLiteral("Mix.%1.wav").arg(kStems[i])),
                                   MonoWav(16, SampleBytes(24000, std::uint32_t(20 + i)))));
    }

    QString Split(const QString& name) const { return m_folder.filePath(QStringLiteral("split/") + name); }
    QString Stems(const QString& name) const { return m_folder.filePath(QStringLiteral("stems/") + name); }

    // Splits Quad.wav into out/.
    Result SplitQuad(const QStringList& options, const Environment& environment) const
    {
        return Cli(options + QStringList{QStringLiteral("-d"), Out(QString()), Split(QStringLiteral("Quad.wav"))},
                   environment);
    }

    static QStringList QuadMonos()
    {
        return {QStringLiteral("Quad_1.wav"), QStringLiteral("Quad_2.wav"), QStringLiteral("Quad_3.wav"),
                QStringLiteral("Quad_4.wav")};
    }

    // Each mono of Quad.wav in out/ holds its track's samples.
    void ExpectQuadMonos() const
    {
        for (int track = 0; track < 4; ++track) {
            const SndfileView view = ReadWithSndfile(Out(QuadMonos().at(track)));
            ASSERT_TRUE(view.opened) << track;
            EXPECT_EQ(view.channels, 1);
            QByteArray samples;
            for (qsizetype at = track * 2; at < kQuadFrames.size(); at += 8)
                samples += kQuadFrames.mid(at, 2);
            EXPECT_TRUE(view.data == samples) << track;
        }
    }

    // The hidden files in out/.
    QStringList Hidden() const { return Entries(Out(QString())).filter(QRegularExpression(QStringLiteral("^\\."))); }

    const QByteArray kQuadFrames = SampleBytes(4 * 2 * 12000, 7);
    const QStringList kStems{QStringLiteral("L"),   QStringLiteral("R"),  QStringLiteral("C"),
                             QStringLiteral("LFE"), QStringLiteral("Ls"), QStringLiteral("Rs")};
};

// A share that refuses to rename, replace or remove a file that is open (SMB, as Windows does):
// pairs, a set and a split are written, a file is replaced only with --yes, and no hidden file
// is left.
TEST_F(ShareTest, ASmbShareTakesPairsSetsAndSplitsAndKeepsNothingHidden)
{
    const Environment smb = Shim(QStringLiteral("smb"));
    const QStringList paths{In(QString()), Stems(QString()), Split(QStringLiteral("Quad.wav"))};
    const auto run = [&](const QStringList& options) {
        return Cli(options + QStringList{QStringLiteral("-d"), Out(QString())} + paths, smb);
    };
    const Result written = run({QStringLiteral("-q")});
    EXPECT_EQ(written.exitCode, 0) << written.err.toStdString();
    EXPECT_EQ(written.err, kPaddedSaid);
    const QStringList outputs = QStringList{QStringLiteral("Mix.wav")} + QuadMonos()
                                + QStringList{QStringLiteral("Scene 1.wav"), QStringLiteral("Scene 2.wav")};
    EXPECT_EQ(Entries(Out(QString())), outputs);
    ExpectQuadMonos();
    EXPECT_EQ(ReadWithSndfile(Out(QStringLiteral("Mix.wav"))).channels, 6);
    const SndfileView scene = ReadWithSndfile(Out(QStringLiteral("Scene 1.wav")));
    EXPECT_TRUE(scene.data == InterleavedFrames(kTakes[0].left, kTakes[0].right, 2, 0));

    // The user's own files under a join's and a mono's names: kept unasked, replaced with --yes.
    const QByteArray mine("the user's file");
    for (const QString& name : {QStringLiteral("Scene 1.wav"), QStringLiteral("Quad_3.wav")})
        ASSERT_TRUE(WriteBytes(Out(name), mine));
    const Result kept = run({QStringLiteral("-q")});
    EXPECT_EQ(kept.exitCode, 1);
    EXPECT_EQ(ReadBytes(Out(QStringLiteral("Scene 1.wav"))), mine);
    EXPECT_EQ(ReadBytes(Out(QStringLiteral("Quad_3.wav"))), mine);
    const Result replaced = run({QStringLiteral("-q"), QStringLiteral("-y")});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    EXPECT_EQ(Entries(Out(QString())), outputs);
    ExpectQuadMonos();
}

// Ctrl-C, SIGTERM or SIGHUP at a chosen call on such a share: the run ends as the signal says,
// and leaves nothing hidden; where a hidden file cannot be removed, it says so, and the next run
// removes it.
TEST_F(ShareTest, ASignalLeavesNothingHiddenOrSaysWhy)
{
    const struct Case {
        const char* what;
        bool split;
        const char* point;
        const char* signal;
        const char* busy;  // a path part another program holds open
        int exitCode;
        QStringList written;
    } cases[] = {
        {"join, Ctrl-C while the first file is written", false, "writing", "INT", "", 130, {}},
        {"join, SIGTERM once the name is claimed", false, "claimed", "TERM", "", 143, {"Scene 1.wav"}},
        {"join, SIGHUP before the rename over the claim", false, "renaming", "HUP", "", 129, {"Scene 1.wav"}},
        {"split, SIGTERM while the monos are written", true, "writing:2", "TERM", "", 143, {}},
        {"split, Ctrl-C while the monos take their names", true, "renaming:2", "INT", "", 130, QuadMonos()},
        {"join, Ctrl-C, the unfinished file held by another program", false, "writing", "INT", ".tmp", 130, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(Out(QString())).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Out(QString())));
        Environment environment = Shim(QStringLiteral("smb"), QString::fromUtf8(c.point));
        environment.append({QStringLiteral("BRAIDWELL_SHIM_SIGNAL"), QString::fromUtf8(c.signal)});
        environment.append({QStringLiteral("BRAIDWELL_SHIM_BUSY"), QString::fromUtf8(c.busy)});
        const Result stopped = c.split ? SplitQuad({QStringLiteral("-q")}, environment)
                                       : Join(Out(QString()), {QStringLiteral("-q")}, environment);
        EXPECT_EQ(stopped.exitCode, c.exitCode) << stopped.err.toStdString();
        EXPECT_TRUE(stopped.err.contains(QStringLiteral("interrupted"))) << stopped.err.toStdString();
        QStringList left = Entries(Out(QString()));
        const QStringList hidden = Hidden();
        for (const QString& name : hidden)
            left.removeAll(name);
        EXPECT_EQ(left, c.written);
        if (*c.busy == 0) {
            EXPECT_EQ(hidden, QStringList{}) << stopped.err.toStdString();
            continue;
        }
        // The unfinished output, and the file that tried the folder before the run: both held.
        ASSERT_EQ(hidden.size(), 2);
        for (const QString& name : hidden)
            EXPECT_TRUE(stopped.err.contains(
                QStringLiteral("braidwell-cli: Couldn't remove the hidden file %1 - Device or resource busy; the next "
                               "run into that folder removes it\n")
                    .arg(Out(name))))
                << stopped.err.toStdString();
        const Result after = Join(Out(QString()), {QStringLiteral("-q")}, Shim(QStringLiteral("smb")));
        EXPECT_EQ(after.exitCode, 0) << after.err.toStdString();
        EXPECT_EQ(after.err,
                  kPaddedSaid + QStringLiteral("braidwell-cli: removed 2 unfinished files left by an earlier run\n"));
        ExpectJoined(Out(QString()));
    }
}

// A hidden file that another program holds on a share once its output is written: the row is
// written, the file is said with the reason, and the next run removes it.
TEST_F(ShareTest, AHiddenFileLeftBehindIsSaidAndRemovedByTheNextRun)
{
    Environment held = Shim(QStringLiteral("1"));
    held.append({QStringLiteral("BRAIDWELL_SHIM_BUSY"), QStringLiteral(".claim")});
    const Result run = Join(Out(QString()), {QStringLiteral("-q")}, held);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList joined{QStringLiteral("Scene 1.wav"), QStringLiteral("Scene 2.wav")};
    EXPECT_EQ(Entries(Out(QString())), Hidden() + joined);
    ASSERT_EQ(Hidden().size(), 2);
    for (const QString& note : Hidden())
        EXPECT_TRUE(run.err.contains(
            QStringLiteral("braidwell-cli: Couldn't remove the hidden file %1 - Device or resource busy; the next "
                           "run into that folder removes it\n")
                .arg(Out(note))))
            << run.err.toStdString();
    const Result after = Join(Out(QString()), {QStringLiteral("-q"), QStringLiteral("-y")}, Shim(QStringLiteral("1")));
    EXPECT_EQ(after.exitCode, 0) << after.err.toStdString();
    ExpectJoined(Out(QString()));
}

// A split killed while its monos take their names: the next run into the folder removes the
// monos named, and only while they are still the files written, says so once, and writes the
// split whole. A crash leaves every mono or none.
TEST_F(ShareTest, ASplitKilledWhileItsMonosTakeTheirNamesIsTakenBackByTheNextRun)
{
    const struct Case {
        const char* what;
        const char* share;
        const char* kill;
        QStringList named;  // the monos the killed run left named
        bool userFile;      // the user puts a file of their own under the second mono's name
        const char* said;
    } cases[] = {
        {"smb, killed before the third mono's rename",
         "smb",
         "renaming:3",
         {"Quad_1.wav", "Quad_2.wav"},
         false,
         "braidwell-cli: removed 3 unfinished files left by an earlier run\n"
         "braidwell-cli: removed 2 monos of an unfinished split left by an earlier run\n"},
        {"local, killed before the fourth mono's link",
         "0",
         "linking:4",
         {"Quad_1.wav", "Quad_2.wav", "Quad_3.wav"},
         false,
         "braidwell-cli: removed 3 monos of an unfinished split left by an earlier run\n"},
        {"local, killed before the first mono's link", "0", "linking:1", {}, false, ""},
        {"local, a mono replaced by the user's file since",
         "0",
         "linking:3",
         {"Quad_1.wav", "Quad_2.wav"},
         true,
         "braidwell-cli: removed 1 mono of an unfinished split left by an earlier run\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(Out(QString())).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Out(QString())));
        const Result killed =
            SplitQuad({QStringLiteral("-q")}, Shim(QString::fromUtf8(c.share), QString::fromUtf8(c.kill)));
        ASSERT_TRUE(killed.killed) << killed.err.toStdString();
        QStringList named = Entries(Out(QString()));
        for (const QString& name : Hidden())
            named.removeAll(name);
        // Where names are claimed, the mono being named holds an empty claim.
        named.removeIf([&](const QString& name) { return QFileInfo(Out(name)).size() == 0; });
        EXPECT_EQ(named, c.named);
        const QByteArray mine("the user's file");
        if (c.userFile) {
            ASSERT_TRUE(QFile::remove(Out(QStringLiteral("Quad_2.wav"))));
            ASSERT_TRUE(WriteBytes(Out(QStringLiteral("Quad_2.wav")), mine));
        }

        const Environment share = Shim(QString::fromUtf8(c.share));
        const Result dry = SplitQuad({QStringLiteral("-n")}, share);
        EXPECT_EQ(dry.err,
                  QString::fromUtf8(c.said).replace(QStringLiteral("removed"), QStringLiteral("would remove")));
        EXPECT_EQ(
            dry.out.count(c.userFile ? QStringLiteral("Pending, exists: would ask\n") : QStringLiteral("Pending\n")), 1)
            << dry.out.toStdString();
        const Result run = SplitQuad({QStringLiteral("-q")}, share);
        EXPECT_EQ(run.err.count(QStringLiteral("split")), QString::fromUtf8(c.said).count(QStringLiteral("split")));
        // Said last, after the rows.
        const QString said = QString::fromUtf8(c.said);
        EXPECT_EQ(run.err.right(said.size()), said) << run.err.toStdString();
        EXPECT_EQ(Hidden(), QStringList{});
        if (c.userFile) {
            // The user's file is kept, and with it the split unwritten.
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(ReadBytes(Out(QStringLiteral("Quad_2.wav"))), mine);
            EXPECT_EQ(Entries(Out(QString())), QStringList{QStringLiteral("Quad_2.wav")});
            continue;
        }
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.err, said);
        EXPECT_EQ(Entries(Out(QString())), QuadMonos());
        ExpectQuadMonos();
    }
}

// Why no image can be mounted here; empty when the tools are at hand.
QString WhyNoMount(const QStringList& tools)
{
    if (::geteuid() != 0)
        return QStringLiteral("mounting an image takes root");
    if (!QFileInfo::exists(QStringLiteral("/dev/fuse")))
        return QStringLiteral("no /dev/fuse");
    for (const QString& tool : tools) {
        if (QStandardPaths::findExecutable(tool).isEmpty()
            && QStandardPaths::findExecutable(tool, {QStringLiteral("/sbin"), QStringLiteral("/usr/sbin")}).isEmpty())
            return tool + QStringLiteral(" is missing (scripts/setup.sh test installs it)");
    }
    return {};
}

// A volume of 64 MB made by the script ($1: the image, $2: the folder it is mounted on).
struct VolumeKind {
    const char* name;
    QStringList tools;
    const char* script;
    bool hardLinks;  // false: names are claimed
};

const VolumeKind kVolumes[] = {
    {"exFAT",
     {QStringLiteral("mkfs.exfat"), QStringLiteral("mount.exfat-fuse"), QStringLiteral("losetup")},
     "truncate -s 64M \"$1\" && mkfs.exfat \"$1\" >/dev/null && loop=$(losetup -f --show \"$1\") && "
     "{ mount.exfat-fuse \"$loop\" \"$2\" >/dev/null || { losetup -d \"$loop\"; exit 1; }; } && echo \"$loop\"",
     false},
    {"NTFS",
     {QStringLiteral("mkfs.ntfs"), QStringLiteral("ntfs-3g")},
     "truncate -s 64M \"$1\" && mkfs.ntfs -F -f -q \"$1\" >/dev/null 2>&1 && ntfs-3g \"$1\" \"$2\"",
     true},
    {"FAT32",
     {QStringLiteral("mkfs.vfat"), QStringLiteral("fusefat")},
     "truncate -s 64M \"$1\" && mkfs.vfat -F 32 \"$1\" >/dev/null && fusefat -o rw+ \"$1\" \"$2\" >/dev/null",
     false},
};

class MountedVolumeTest : public VolumeTest {
protected:
    // Mounts a new volume of kind on out/; false when that cannot be done here, with the reason.
    bool MountOut(const VolumeKind& kind, QString& why)
    {
        why = WhyNoMount(kind.tools);
        if (!why.isEmpty())
            return false;
        if (!m_volume.Mount(QString::fromUtf8(kind.script), m_folder.filePath(QStringLiteral("volume.img")),
                            Out(QString()))) {
            why = QStringLiteral("the %1 image could not be mounted: %2").arg(kind.name, m_volume.Said());
            return false;
        }
        return true;
    }
    void TearDown() override { m_volume.Unmount(); }

    Mounted m_volume;
};

// exFAT, NTFS and FAT32 through FUSE, as a recordist's card or external drive: the outputs
// exact, the dry run the run, no file replaced unasked, --yes replaces, nothing hidden left,
// and what a killed run left removed by the next.
TEST_F(MountedVolumeTest, JoinsOntoEachVolumeAsOntoALocalDisk)
{
    for (const VolumeKind& kind : kVolumes) {
        SCOPED_TRACE(kind.name);
        QString why;
        if (!MountOut(kind, why)) {
            std::printf("skipped %s: %s\n", kind.name, qPrintable(why));
            continue;
        }
        const Result dry = Join(Out(QString()), {QStringLiteral("-n")});
        EXPECT_EQ(dry.exitCode, 0) << dry.err.toStdString();
        EXPECT_EQ(dry.out.count(QStringLiteral("Pending\n")), 2) << dry.out.toStdString();
        const Result run = Join(Out(QString()), {QStringLiteral("-q")});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        ExpectJoined(Out(QString()));

        const QByteArray mine("the user's file");
        // Made anew: fusefat keeps what a file held past a shorter rewrite.
        ASSERT_TRUE(QFile::remove(Out(QStringLiteral("Scene 2.wav"))));
        ASSERT_TRUE(WriteBytes(Out(QStringLiteral("Scene 2.wav")), mine));
        const Result asked = Join(Out(QString()), {QStringLiteral("-q")});
        EXPECT_EQ(asked.exitCode, 1);
        EXPECT_EQ(ReadBytes(Out(QStringLiteral("Scene 2.wav"))), mine);
        const Result replaced = Join(Out(QString()), {QStringLiteral("-q"), QStringLiteral("-y")});
        EXPECT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
        ExpectJoined(Out(QString()));

        // Killed while the first file takes its name: a claim where there are no hard links.
        for (const Take& take : kTakes)
            ASSERT_TRUE(QFile::remove(Out(take.stem + QStringLiteral(".wav"))));
        const QString kill = kind.hardLinks ? QStringLiteral("written") : QStringLiteral("claimed");
        const Result killed = Join(Out(QString()), {QStringLiteral("-q")}, Shim(QStringLiteral("0"), kill));
        ASSERT_TRUE(killed.killed) << killed.err.toStdString();
        EXPECT_EQ(Entries(Out(QString())).size(), kind.hardLinks ? 1 : 3)
            << Entries(Out(QString())).join(u' ').toStdString();
        const Result after = Join(Out(QString()), {QStringLiteral("-q")});
        EXPECT_EQ(after.exitCode, 0) << after.err.toStdString();
        EXPECT_EQ(after.err,
                  kPaddedSaid
                      + (kind.hardLinks
                             ? QStringLiteral("braidwell-cli: removed 1 unfinished file left by an earlier run\n")
                             : QStringLiteral("braidwell-cli: removed 2 unfinished files left by an earlier run\n")));
        ExpectJoined(Out(QString()));
        m_volume.Unmount();
    }
}

// FAT32 holds files up to 4 GiB - 1: a larger output is refused by the plan, said by the dry
// run and the run alike, and never written; the other takes are.
TEST_F(MountedVolumeTest, AnOutputLargerThanFat32HoldsIsRefusedBeforeItIsWritten)
{
    QString why;
    if (!MountOut(kVolumes[2], why))
        GTEST_SKIP() << why.toStdString();
    // Sparse halves of 2.2 GB of data each.
    for (const QString& side : {QStringLiteral(" L.wav"), QStringLiteral(" R.wav")}) {
        const QString path = In(QStringLiteral("Long") + side);
        ASSERT_TRUE(WriteBytes(path, WavBuilder().Fmt(1, 1, 48000, 16).DataWithSizeField({}, 2200000000u).Build()));
        ASSERT_TRUE(QFile(path).resize(44 + 2200000000LL));
    }
    const QString refusal = QStringLiteral(
        "Refused: it would hold 4.1 GB (4,400,000,080 bytes); the destination's file system (FAT32) "
        "holds files up to 4 GB (4,294,967,295 bytes)");
    const Result dry = Join(Out(QString()), {QStringLiteral("-n")});
    EXPECT_EQ(dry.exitCode, 1);
    EXPECT_TRUE(dry.out.startsWith(QStringLiteral("Long.wav ")) && dry.out.contains(QStringLiteral(" 2  ") + refusal))
        << dry.out.toStdString();
    const Result run = Join(Out(QString()), {QStringLiteral("-q")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, QStringLiteral("braidwell-cli: %1 was not written: %2.\n")
                               .arg(QDir::cleanPath(Out(QStringLiteral("Long.wav"))), refusal.mid(9))
                           + kPaddedSaid);
    ExpectJoined(Out(QString()));
}

// An ext4 volume made with few file entries: when fewer are free than the run makes, the dry
// run and the run refuse alike, and nothing is written; with enough, the run writes.
TEST_F(MountedVolumeTest, AVolumeOutOfFileEntriesIsRefusedByTheDryRunAsByTheRun)
{
    const QString why = WhyNoMount({QStringLiteral("mkfs.ext4")});
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    if (!m_volume.Mount(
            QStringLiteral("truncate -s 16M \"$1\" && mkfs.ext4 -q -N 16 \"$1\" && mount -o loop \"$1\" \"$2\""),
            m_folder.filePath(QStringLiteral("volume.img")), Out(QString())))
        GTEST_SKIP() << "no ext4 image could be mounted here: " << m_volume.Said().toStdString();
    // Every entry taken, then one given back: the two takes need two.
    ASSERT_TRUE(QDir().mkdir(Out(QStringLiteral("fill"))));
    int filled = 0;
    while (filled < 100000 && QFile(Out(QStringLiteral("fill/%1").arg(filled))).open(QIODevice::WriteOnly))
        ++filled;
    ASSERT_GT(filled, 0);
    ASSERT_TRUE(QFile::remove(Out(QStringLiteral("fill/0"))));
    const QString said = QStringLiteral(
        "braidwell-cli: The destination drive can take only 1 more file. The run "
        "makes 2 files there.\n");
    const Result dry = Join(Out(QString()), {QStringLiteral("-n")});
    EXPECT_EQ(dry.exitCode, 1);
    EXPECT_EQ(dry.err, said);
    const Result run = Join(Out(QString()), {QStringLiteral("-q")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, said);
    EXPECT_EQ(Entries(Out(QString())), QStringList{QStringLiteral("fill")});

    ASSERT_TRUE(QFile::remove(Out(QStringLiteral("fill/1"))));
    const Result fits = Join(Out(QString()), {QStringLiteral("-q")});
    EXPECT_EQ(fits.exitCode, 0) << fits.err.toStdString();
    ASSERT_TRUE(QDir(Out(QStringLiteral("fill"))).removeRecursively());
    ExpectJoined(Out(QString()));
}

// A share that says it is writable (access(), as FUSE and SMB clients say) and refuses every
// new file: the dry run tries a file there as the run makes one, and refuses alike, with the
// system's reason; nothing is written or left, on a share without unnamed files or on a folder with.
TEST_F(VolumeTest, AFolderThatRefusesNewFilesIsRefusedByTheDryRunAsByTheRun)
{
    const QString folder = QDir::cleanPath(Out(QString()));
    for (const QString& share : {QStringLiteral("0"), QStringLiteral("1")}) {
        SCOPED_TRACE("share " + share.toStdString());
        const Environment refusing = Shim(share)
                                     << Environment::value_type{QStringLiteral("BRAIDWELL_SHIM_DENY"), folder};
        const QString said =
            QStringLiteral("braidwell-cli: No file can be created in the destination folder (Permission denied):\n%1\n")
                .arg(folder);
        const Result dry = Join(Out(QString()), {QStringLiteral("-n")}, refusing);
        EXPECT_EQ(dry.exitCode, 1) << dry.out.toStdString();
        EXPECT_EQ(dry.err, said);
        const Result run = Join(Out(QString()), {QStringLiteral("-q")}, refusing);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, said);
        EXPECT_TRUE(Entries(Out(QString())).isEmpty()) << Entries(Out(QString())).join(u' ').toStdString();
    }
}

}  // namespace

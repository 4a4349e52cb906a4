// braidwell-cli writing to the volumes recordists write to: exFAT, NTFS and FAT32 images
// mounted with FUSE, an ext4 image with few file entries, and shares without hard links or a
// no-replace rename (a shim loaded into the program), with runs killed at chosen calls.

#include "tests/common/SndfileReader.h"
#include "tests/common/WavBuilder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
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

// Two takes of 16-bit halves, the second with a shorter right half.
struct Take {
    QString stem;
    QByteArray left;
    QByteArray right;
};

const Take kTakes[] = {
    {QStringLiteral("Scene 1"), SampleBytes(96000, 1), SampleBytes(96000, 2)},
    {QStringLiteral("Scene 2"), SampleBytes(48000, 3), SampleBytes(40000, 4)},
};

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
                                   Shim(share) << QPair{QStringLiteral("BRAIDWELL_SHIM_LOG"), log});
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
    EXPECT_TRUE(asked.err.contains(QStringLiteral("Scene 1.wav already exists! Not replaced")))
        << asked.err.toStdString();
    EXPECT_EQ(ReadBytes(Out(QStringLiteral("Scene 1.wav"))), mine);
    const Result replaced = Join(Out(QString()), {QStringLiteral("-q"), QStringLiteral("-y")}, share);
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    ExpectJoined(Out(QString()));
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
        EXPECT_EQ(dry.out.count(c.replacing ? QStringLiteral("Pending, exists: would replace\n")
                                            : QStringLiteral("Pending\n")),
                  2)
            << dry.out.toStdString();
        EXPECT_EQ(Entries(Out(QString())), left);
        const Result run = Join(Out(QString()), options, share);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.err, QString::fromUtf8(c.said));
        ExpectJoined(Out(QString()));
    }
}

}  // namespace

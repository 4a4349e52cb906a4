// braidwell-cli writing to real network shares on this machine, as root: a Samba share mounted
// with smbnetfs and an SFTP share mounted with sshfs, each with a read-only share beside it
// (shares.sh starts and stops them). Skipped, with the reason, where they cannot be had.

#include "tests/common/ProcessFiles.h"
#include "tests/common/QtPrinting.h"
#include "tests/common/SndfileReader.h"
#include "tests/common/WavBuilder.h"
#include "tests/volumes/Takes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

struct Result {
    int exitCode = -1;
    bool killed = false;  // ended by a signal it did not handle
    QString out;
    QString err;
};

Result Finished(QProcess& process, int timeout)
{
    EXPECT_TRUE(process.waitForFinished(timeout)) << process.program().toStdString();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.exitStatus() == QProcess::CrashExit, QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

Result RunProgram(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    return Finished(process, 180000);
}

Result Cli(const QStringList& arguments)
{
    return RunProgram(QStringLiteral(BRAIDWELL_CLI_PATH), arguments);
}

// Each file and folder in folder, hidden ones too, sorted.
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The frames of channels of equal length, sampleSize bytes a sample, in alternation.
QByteArray Interleave(const QList<QByteArray>& channels, int sampleSize)
{
    QByteArray frames;
    const qsizetype length = channels.first().size();
    frames.reserve(length * channels.size());
    for (qsizetype at = 0; at < length; at += sampleSize) {
        for (const QByteArray& channel : channels)
            frames.append(channel.constData() + at, sampleSize);
    }
    return frames;
}

// A file of several channels of 16-bit PCM, without speaker positions.
QByteArray PolyWav(const QList<QByteArray>& channels)
{
    return WavBuilder().Fmt(1, std::uint16_t(channels.size()), 48000, 16).Data(Interleave(channels, 2)).Build();
}

// What libsndfile reads of path: channels of 16-bit samples at 48 kHz holding data.
void ExpectSamples(const QString& path, int channels, const QByteArray& data)
{
    SCOPED_TRACE(path.toStdString());
    const SndfileView view = ReadWithSndfile(path);
    ASSERT_TRUE(view.opened);
    EXPECT_EQ(view.channels, channels);
    EXPECT_EQ(view.sampleRate, 48000);
    EXPECT_EQ(view.data.size(), data.size());
    EXPECT_TRUE(view.data == data);
}

// What joining in/ writes: the takes and a 5.1 set of stems.
const QStringList kJoined{QStringLiteral("Mix.wav"), QStringLiteral("Scene 1.wav"), QStringLiteral("Scene 2.wav")};

// The stems in the order a 5.1 file holds its channels.
const QStringList kStems{QStringLiteral("L"),   QStringLiteral("R"),  QStringLiteral("C"),
                         QStringLiteral("LFE"), QStringLiteral("Ls"), QStringLiteral("Rs")};

class ShareTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        const Result started =
            RunProgram(QStringLiteral("bash"), {QStringLiteral(BRAIDWELL_SHARES_SCRIPT), QStringLiteral("start"),
                                                QString::fromUtf8(GetParam()), Servers(), QString::number(::getpid())});
        if (started.exitCode == 77)
            GTEST_SKIP() << started.err.trimmed().toStdString();
        ASSERT_EQ(started.exitCode, 0) << started.err.toStdString();
        QHash<QString, QString> said;
        for (const QString& line : started.out.split(u'\n', Qt::SkipEmptyParts))
            said.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
        m_share = said.value(QStringLiteral("share"));
        m_server = said.value(QStringLiteral("server"));
        m_readOnly = said.value(QStringLiteral("readonly"));
        m_readOnlyServer = said.value(QStringLiteral("readonly-server"));
        ASSERT_FALSE(m_share.isEmpty() || m_server.isEmpty() || m_readOnly.isEmpty() || m_readOnlyServer.isEmpty())
            << started.out.toStdString();
        // The sources are put on the server's side, and read through the share.
        for (const QString& folder : {QStringLiteral("in"), QStringLiteral("split"), QStringLiteral("out")})
            ASSERT_TRUE(QDir().mkpath(Server(folder)));
        for (const Take& take : kTakes) {
            ASSERT_TRUE(WriteBytes(Server(QStringLiteral("in/%1 L.wav").arg(take.stem)), MonoWav(16, take.left)));
            ASSERT_TRUE(WriteBytes(Server(QStringLiteral("in/%1 R.wav").arg(take.stem)), MonoWav(16, take.right)));
        }
        for (int i = 0; i < kStems.size(); ++i) {
            m_stems << SampleBytes(24000, std::uint32_t(10 + i));
            ASSERT_TRUE(
                WriteBytes(Server(QStringLiteral("in/Mix.%1.wav").arg(kStems[i])), MonoWav(16, m_stems.last())));
        }
        for (int i = 0; i < 4; ++i)
            m_tracks << SampleBytes(20000, std::uint32_t(20 + i));
        ASSERT_TRUE(WriteBytes(Server(QStringLiteral("split/Poly.wav")), PolyWav(m_tracks)));
    }

    // The servers stopped and the shares unmounted, whatever the test did.
    void TearDown() override
    {
        if (QFileInfo::exists(Servers())) {
            const Result stopped = RunProgram(
                QStringLiteral("bash"), {QStringLiteral(BRAIDWELL_SHARES_SCRIPT), QStringLiteral("stop"), Servers()});
            EXPECT_EQ(stopped.exitCode, 0) << stopped.err.toStdString();
        }
    }

    QString Servers() const { return m_folder.filePath(QStringLiteral("servers")); }
    // A path on the share as the program sees it, and the same file on the server's own disk.
    QString Share(const QString& path) const { return m_share + u'/' + path; }
    QString Server(const QString& path) const { return m_server + u'/' + path; }
    // What out/ holds on the server, hidden files too.
    QStringList OutEntries() const { return Entries(Server(QStringLiteral("out"))); }

    // The program run on sources into the share's out/.
    Result IntoOut(const QStringList& options, const QStringList& sources) const
    {
        return Cli(options + QStringList{QStringLiteral("-d"), Share(QStringLiteral("out"))} + sources);
    }
    // Every take of the share's in/ (the pairs and the stems) joined into its out/.
    Result JoinAll(const QStringList& options) const { return IntoOut(options, {Share(QStringLiteral("in"))}); }

    // The outputs of in/ on the server: each sample as its sources hold it.
    void ExpectJoined() const
    {
        for (const Take& take : kTakes)
            ExpectSamples(Server(QStringLiteral("out/%1.wav").arg(take.stem)), 2,
                          InterleavedFrames(take.left, take.right, 2, 0));
        ExpectSamples(Server(QStringLiteral("out/Mix.wav")), 6, Interleave(m_stems, 2));
    }

    QTemporaryDir m_folder;
    QString m_share;
    QString m_server;
    QString m_readOnly;
    QString m_readOnlyServer;
    QList<QByteArray> m_stems;
    QList<QByteArray> m_tracks;
};

// Pairs, a set of stems and a split read from the share and written to it: every sample exact,
// the dry run writing nothing, nothing hidden left.
TEST_P(ShareTest, PairsASetAndASplitAreExact)
{
    const QStringList sources{Share(QStringLiteral("in")), Share(QStringLiteral("split/Poly.wav"))};
    const Result dry = IntoOut({QStringLiteral("-n")}, sources);
    EXPECT_EQ(dry.exitCode, 0) << dry.out.toStdString() << dry.err.toStdString();
    EXPECT_EQ(dry.out.count(QStringLiteral("Pending\n")), 4) << dry.out.toStdString();
    EXPECT_EQ(OutEntries(), QStringList{});

    const Result run = IntoOut({QStringLiteral("-q")}, sources);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    ExpectJoined();
    QStringList monos;
    for (int i = 0; i < m_tracks.size(); ++i) {
        monos << QStringLiteral("Poly_%1.wav").arg(i + 1);
        ExpectSamples(Server(QStringLiteral("out/") + monos.last()), 1, m_tracks[i]);
    }
    QStringList written = kJoined + monos;
    written.sort();
    EXPECT_EQ(OutEntries(), written);
    // The share shows what the server holds.
    EXPECT_TRUE(ReadBytes(Share(QStringLiteral("out/Mix.wav"))) == ReadBytes(Server(QStringLiteral("out/Mix.wav"))));
}

// The user's file under an output's name: kept without --yes (the other take written),
// kept by --skip-existing, replaced by --yes; nothing hidden left by any.
TEST_P(ShareTest, AnExistingFileIsKeptUnlessReplacing)
{
    const QByteArray mine("the user's file");
    ASSERT_TRUE(WriteBytes(Share(QStringLiteral("out/Scene 1.wav")), mine));
    const Result asked = JoinAll({QStringLiteral("-q")});
    EXPECT_EQ(asked.exitCode, 1);
    EXPECT_TRUE(asked.err.contains(QStringLiteral("Scene 1.wav already exists! Kept"))) << asked.err.toStdString();
    EXPECT_EQ(ReadBytes(Server(QStringLiteral("out/Scene 1.wav"))), mine);
    ExpectSamples(Server(QStringLiteral("out/Scene 2.wav")), 2,
                  InterleavedFrames(kTakes[1].left, kTakes[1].right, 2, 0));
    EXPECT_EQ(OutEntries(), kJoined);

    ASSERT_TRUE(QFile::remove(Share(QStringLiteral("out/Scene 2.wav"))));
    const Result skipping = JoinAll({QStringLiteral("-q"), QStringLiteral("--skip-existing")});
    EXPECT_EQ(skipping.exitCode, 0) << skipping.err.toStdString();
    EXPECT_EQ(ReadBytes(Server(QStringLiteral("out/Scene 1.wav"))), mine);
    ExpectSamples(Server(QStringLiteral("out/Scene 2.wav")), 2,
                  InterleavedFrames(kTakes[1].left, kTakes[1].right, 2, 0));
    EXPECT_EQ(OutEntries(), kJoined);

    const Result replacing = JoinAll({QStringLiteral("-q"), QStringLiteral("--yes")});
    EXPECT_EQ(replacing.exitCode, 0) << replacing.err.toStdString();
    ExpectJoined();
    EXPECT_EQ(OutEntries(), kJoined);
}

// Ctrl-C in the middle of a write leaves nothing on the share; kill -9 may leave hidden files,
// which the next run removes. After either, the next run writes every file exactly and leaves
// the folder clean.
TEST_P(ShareTest, AWriteInterruptedOrKilledLeavesTheFolderClean)
{
    // Local sources, long enough a write to be caught in the middle: 16 MB to write.
    const QString local = m_folder.filePath(QStringLiteral("long"));
    ASSERT_TRUE(QDir().mkpath(local));
    const QList<QByteArray> halves{SampleBytes(8000000, 30), SampleBytes(8000000, 31)};
    ASSERT_TRUE(WriteBytes(local + QStringLiteral("/Long L.wav"), MonoWav(16, halves[0])));
    ASSERT_TRUE(WriteBytes(local + QStringLiteral("/Long R.wav"), MonoWav(16, halves[1])));
    ASSERT_TRUE(WriteBytes(local + QStringLiteral("/Duet.wav"), PolyWav(halves)));
    const QString out = Share(QStringLiteral("out"));
    const QString join = local + QStringLiteral("/Long L.wav");
    const QString split = local + QStringLiteral("/Duet.wav");
    const QByteArray joined = Interleave(halves, 2);

    const struct Case {
        const char* what;
        QString source;
        int signal;
        QString said;  // after a signal the program handles
        QStringList outputs;
        QList<QByteArray> samples;  // each output's
    } cases[] = {
        {"join, Ctrl-C",
         join,
         SIGINT,
         QStringLiteral("the unfinished %1/Long.wav was discarded").arg(out),
         {QStringLiteral("Long.wav")},
         {joined}},
        {"join, kill -9", join, SIGKILL, {}, {QStringLiteral("Long.wav")}, {joined}},
        {"split, Ctrl-C",
         split,
         SIGINT,
         QStringLiteral("the unfinished monos of %1 were discarded").arg(split),
         {QStringLiteral("Duet.L.wav"), QStringLiteral("Duet.R.wav")},
         halves},
        {"split, kill -9", split, SIGKILL, {}, {QStringLiteral("Duet.L.wav"), QStringLiteral("Duet.R.wav")}, halves},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& name : OutEntries())
            ASSERT_TRUE(QFile::remove(Share(QStringLiteral("out/") + name)));
        QProcess process;
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(QStringLiteral(BRAIDWELL_CLI_PATH), {QStringLiteral("-q"), QStringLiteral("-d"), out, c.source});
        ASSERT_TRUE(process.waitForStarted());
        QElapsedTimer clock;
        clock.start();
        while (!WritesFileIn(process.processId(), out) && clock.elapsed() < 60000 && !process.waitForFinished(2)) {
        }
        ASSERT_TRUE(WritesFileIn(process.processId(), out)) << "the write was not caught in its middle";
        ::kill(pid_t(process.processId()), c.signal);
        const Result stopped = Finished(process, 60000);
        if (c.signal == SIGKILL) {
            EXPECT_TRUE(stopped.killed);
        } else {
            EXPECT_EQ(stopped.exitCode, 128 + c.signal);
            EXPECT_EQ(stopped.err,
                      QStringLiteral("braidwell-cli: interrupted: %1; 0 more files were not written\n").arg(c.said));
            // Nothing hidden, no name claimed.
            EXPECT_EQ(OutEntries(), QStringList{});
        }

        const Result next = IntoOut({QStringLiteral("-q")}, {c.source});
        EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
        const QRegularExpression cleaned(
            QStringLiteral("^(braidwell-cli: removed \\d+ unfinished files? left by an earlier run\n)?$"));
        EXPECT_TRUE(cleaned.match(next.err).hasMatch()) << next.err.toStdString();
        EXPECT_EQ(OutEntries(), c.outputs);
        // The two halves in one file, or one in each.
        for (qsizetype i = 0; i < c.outputs.size(); ++i)
            ExpectSamples(Server(QStringLiteral("out/") + c.outputs[i]), 2 / int(c.outputs.size()), c.samples[i]);
    }
}

// A share the server gives read-only: the dry run refuses it as the run does, and neither
// writes anything there.
TEST_P(ShareTest, AReadOnlyShareIsRefusedByTheDryRunAsByTheRun)
{
    ASSERT_TRUE(WriteBytes(m_readOnlyServer + QStringLiteral("/Notes.txt"), "kept as it is"));
    const QStringList arguments{QStringLiteral("-q"), QStringLiteral("-d"), m_readOnly, Share(QStringLiteral("in"))};
    const Result dry = Cli(QStringList{QStringLiteral("-n")} + arguments);
    const Result run = Cli(arguments);
    EXPECT_EQ(dry.exitCode, 1) << dry.err.toStdString();
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Permission denied"))) << run.err.toStdString();
    EXPECT_EQ(dry.err, run.err);
    EXPECT_EQ(Entries(m_readOnlyServer), QStringList{QStringLiteral("Notes.txt")});
}

INSTANTIATE_TEST_SUITE_P(Shares, ShareTest, ::testing::Values("smb", "sftp"),
                         [](const ::testing::TestParamInfo<const char*>& kind) { return std::string(kind.param); });

}  // namespace

// What a killed run left in a folder is removed by the next run only when it is provably
// out of use; a user's file, a live run's file and a file of another machine are never touched.

#include "platform/HiddenName.h"
#include "platform/Leftovers.h"
#include "platform/Volume.h"
#include "tests/common/QtPrinting.h"
#include "tests/common/WavBuilder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

// The id of a process that has ended.
qint64 GonePid()
{
    QProcess process;
    process.start(QStringLiteral("true"), {});
    EXPECT_TRUE(process.waitForFinished());
    return process.processId() > 0 ? process.processId() : 999999;
}

QByteArray NameOf(const QByteArray& host, qint64 pid, const char* suffix)
{
    return platform::hidden::kPrefix + host + '-' + QByteArray::number(pid) + "-0badf00d" + suffix;
}

class LeftoversTest : public ::testing::Test {
protected:
    QString Path(const QByteArray& name) const { return m_folder.filePath(QString::fromUtf8(name)); }
    void Put(const QByteArray& name, const QByteArray& bytes = "unfinished") const
    {
        ASSERT_TRUE(WriteBytes(Path(name), bytes));
    }
    QStringList Entries() const { return QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QTemporaryDir m_folder;
};

TEST(HiddenName, ReadsTheHostAndProcessFromTheRight)
{
    using platform::hidden::Kind;
    const struct Case {
        const char* name;
        bool parsed;
        const char* host;
        qint64 pid;
        platform::hidden::Kind kind;
    } cases[] = {
        {".braidwell-studio-mac-2.local-4242-0badf00d.tmp", true, "studio-mac-2.local", 4242, Kind::Unfinished},
        {".braidwell-host-7-00000001.claim", true, "host", 7, Kind::Note},
        {".braidwell-host-7-00000001.split", true, "host", 7, Kind::SplitRecord},
        {".braidwell-1a2b3c4d.tmp", false, "", 0, Kind::Unfinished},  // made by an earlier version: no host, no process
        {".braidwell-host-x-0badf00d.tmp", false, "", 0, Kind::Unfinished},
        {".braidwell-host-7-zz.tmp", false, "", 0, Kind::Unfinished},
        {".braidwell-host-7-0badf00d.wav", false, "", 0, Kind::Unfinished},
        {"Take.wav", false, "", 0, Kind::Unfinished},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<platform::hidden::Parsed> parsed = platform::hidden::Parse(c.name);
        ASSERT_EQ(parsed.has_value(), c.parsed);
        if (!parsed)
            continue;
        EXPECT_EQ(parsed->host, QByteArray(c.host));
        EXPECT_EQ(parsed->pid, c.pid);
        EXPECT_EQ(parsed->kind, c.kind);
    }
    // What this process makes, it reads back as its own.
    const QByteArray stem = platform::hidden::NewStem("/folder");
    const std::optional<platform::hidden::Parsed> own = platform::hidden::Parse(stem.mid(8) + ".tmp");
    ASSERT_TRUE(own);
    EXPECT_EQ(own->host, platform::hidden::HostTag());
    EXPECT_EQ(own->pid, qint64(::getpid()));
}

TEST_F(LeftoversTest, RemovesOnlyWhatNoLiveRunCanUse)
{
    const QByteArray host = platform::hidden::HostTag();
    const qint64 gone = GonePid();
    const QByteArray removable = NameOf(host, gone, ".tmp");
    const QByteArray ofLiveProcess = NameOf(host, ::getppid(), ".tmp");
    const QByteArray ofThisProcess = NameOf(host, ::getpid(), ".tmp");
    const QByteArray ofOtherHost = NameOf(host + "-other", gone, ".tmp");
    const QByteArray oldForm = ".braidwell-1a2b3c4d.tmp";
    const QByteArray locked = NameOf(host, gone, ".tmp").replace("0badf00d", "1badf00d");
    for (const QByteArray& name : {removable, ofLiveProcess, ofThisProcess, ofOtherHost, oldForm, locked})
        Put(name);
    // A live run on another machine of the same name, or in a container, holds its lock.
    const int holder = ::open(QFile::encodeName(Path(locked)).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    const platform::Leftovers found = platform::FindLeftovers(m_folder.path());
    EXPECT_EQ(found.Count().files, 1);
    EXPECT_EQ(platform::RemoveLeftovers(found).files, 1);
    ::close(holder);
    QStringList kept{QString::fromUtf8(ofLiveProcess), QString::fromUtf8(ofThisProcess), QString::fromUtf8(ofOtherHost),
                     QString::fromUtf8(oldForm), QString::fromUtf8(locked)};
    kept.sort();
    EXPECT_EQ(Entries(), kept);
}

// A claim is the empty file a killed run made under an output's name after its note: removed
// with the note. A user's file is never taken for one: one with content, or one that was
// there before the note was written.
TEST_F(LeftoversTest, RemovesAClaimOnlyWhenItIsTheEmptyFileItsNoteNamed)
{
    const QByteArray host = platform::hidden::HostTag();
    const qint64 gone = GonePid();
    const struct Case {
        const char* what;
        QByteArray claimed;  // what the output's name holds
        qint64 age;          // seconds the file is older than the note
        bool removed;
    } cases[] = {
        {"an empty claim made after the note", "", 0, true},
        {"a file with content", "the user's take", 0, false},
        {"an empty file from before the note", "", 3600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray note = NameOf(host, gone, ".claim");
        Put("Take.wav", c.claimed);
        Put(note, "Take.wav");
        if (c.age > 0) {
            struct stat info {};
            ASSERT_EQ(::stat(QFile::encodeName(Path(note)).constData(), &info), 0);
            const utimbuf earlier{info.st_mtime - c.age, info.st_mtime - c.age};
            ASSERT_EQ(::utime(QFile::encodeName(Path("Take.wav")).constData(), &earlier), 0);
        }
        const platform::Leftovers found = platform::FindLeftovers(m_folder.path());
        EXPECT_EQ(found.claimedNames, c.removed ? QStringList{QStringLiteral("Take.wav")} : QStringList{});
        EXPECT_EQ(platform::RemoveLeftovers(found).files, c.removed ? 1 : 0);
        // The note goes whatever it named.
        EXPECT_EQ(Entries(), c.removed ? QStringList{} : QStringList{QStringLiteral("Take.wav")});
        if (!c.removed) {
            EXPECT_EQ(ReadBytes(Path("Take.wav")), c.claimed);
        }
        QFile::remove(Path("Take.wav"));
    }
}

// A record of a split's monos as a killed run left it, naming each file by what it is now.
QByteArray RecordOf(const QString& folder, const QList<QByteArray>& names)
{
    QByteArray record = "braidwell split 1\n";
    for (const QByteArray& name : names) {
        const std::optional<platform::WrittenFile> file =
            platform::WrittenFileAt(QFile::encodeName(folder) + '/' + name);
        EXPECT_TRUE(file) << name.constData();
        const platform::WrittenFile written = file.value_or(platform::WrittenFile{});
        record += QByteArray::number(written.inode) + ' ' + QByteArray::number(written.size) + ' '
                  + QByteArray::number(written.modified) + ' ' + name + '\0';
    }
    return record;
}

// The record that a killed split left: the monos it names that are still the files written are
// removed with it; a file changed or put under a mono's name since is kept.
TEST_F(LeftoversTest, RemovesTheMonosOfAKilledSplitOnlyWhileTheyAreTheFilesWritten)
{
    for (const QByteArray& name : {QByteArray("Take_1.wav"), QByteArray("Take_2.wav"), QByteArray("Take_3.wav")})
        Put(name, "a mono " + name);
    const QByteArray record = NameOf(platform::hidden::HostTag(), GonePid(), ".split");
    Put(record, RecordOf(m_folder.path(), {"Take_1.wav", "Take_2.wav", "Take_3.wav"}));
    // Changed since: another size.
    Put("Take_3.wav", "the user's longer file");
    const QByteArray ofLiveProcess = NameOf(platform::hidden::HostTag(), ::getppid(), ".split");
    Put(ofLiveProcess, RecordOf(m_folder.path(), {"Take_1.wav"}));

    const platform::Leftovers found = platform::FindLeftovers(m_folder.path());
    EXPECT_EQ(found.Count().monos, 2);
    EXPECT_EQ(found.Count().files, 0);
    EXPECT_TRUE(found.Frees(QStringLiteral("Take_2.wav")));
    EXPECT_FALSE(found.Frees(QStringLiteral("Take_3.wav")));
    EXPECT_EQ(platform::RemoveLeftovers(found).monos, 2);
    EXPECT_EQ(Entries(), (QStringList{QString::fromUtf8(ofLiveProcess), QStringLiteral("Take_3.wav")}));
}

// A record this program did not write, whole, is read as naming nothing: no file is removed
// for it, and it goes.
TEST_F(LeftoversTest, AMalformedSplitRecordRemovesNoFile)
{
    Put("Take_1.wav", "a mono");
    const QByteArray good = RecordOf(m_folder.path(), {"Take_1.wav"});
    const QByteArray entry = good.mid(good.indexOf('\n') + 1);
    const QByteArray numbers = entry.left(entry.lastIndexOf(' ') + 1);
    const struct Case {
        const char* what;
        QByteArray record;
        qint64 size;  // -1: as long as the record
    } cases[] = {
        {"another header", "braidwell split 2\n" + entry, -1},
        {"cut short", good.chopped(1), -1},
        {"a name with a slash", "braidwell split 1\n" + numbers + "./Take_1.wav" + '\0', -1},
        {"a name of its folder", "braidwell split 1\n" + numbers + ".." + '\0', -1},
        {"no name", "braidwell split 1\n" + numbers + '\0', -1},
        {"a sign before a number", "braidwell split 1\n+" + entry, -1},
        {"a number too large", "braidwell split 1\n99999999999999999999999 " + entry, -1},
        {"no entry", "braidwell split 1\n", -1},
        {"larger than any record", good, 64 * 1024 * 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray record = NameOf(platform::hidden::HostTag(), GonePid(), ".split");
        Put(record, c.record);
        if (c.size >= 0) {
            ASSERT_TRUE(QFile(Path(record)).resize(c.size));
        }
        const platform::Leftovers found = platform::FindLeftovers(m_folder.path());
        EXPECT_EQ(found.Count().monos, 0);
        EXPECT_EQ(found.splitRecords.size(), 1);
        EXPECT_EQ(platform::RemoveLeftovers(found).monos, 0);
        EXPECT_EQ(Entries(), QStringList{QStringLiteral("Take_1.wav")});
    }
}

// What SplitRecord writes, the next run reads: the record of a run that is gone names its monos.
TEST_F(LeftoversTest, ASplitRecordIsReadAsItWasWritten)
{
    const QStringList names{QStringLiteral("Take_1.wav"), QStringLiteral("Take 2\nsecond line.wav")};
    std::vector<platform::SplitRecord::Mono> monos;
    for (const QString& name : names) {
        Put(name.toUtf8(), "a mono " + name.toUtf8());
        monos.push_back({Path(name.toUtf8()), *platform::WrittenFileAt(QFile::encodeName(Path(name.toUtf8())))});
    }
    platform::SplitRecord record;
    ASSERT_TRUE(record.Write(monos)) << record.ErrorString().toStdString();
    QStringList hidden = Entries().filter(QStringLiteral(".split"));
    ASSERT_EQ(hidden.size(), 1);
    // Left by this process, which lives: never taken for a killed run's.
    EXPECT_EQ(platform::FindLeftovers(m_folder.path()).Count().monos, 0);
    const QByteArray gone = NameOf(platform::hidden::HostTag(), GonePid(), ".split");
    ASSERT_TRUE(QFile::rename(m_folder.filePath(hidden.front()), Path(gone)));
    const platform::Leftovers found = platform::FindLeftovers(m_folder.path());
    ASSERT_EQ(found.splitMonos.size(), 2);
    EXPECT_EQ(found.splitMonos[0].name, names[0]);
    EXPECT_EQ(found.splitMonos[1].name, names[1]);
    EXPECT_EQ(platform::RemoveLeftovers(found).monos, 2);
    EXPECT_EQ(Entries(), QStringList{});
}

TEST(FileSizeLimit, FatHoldsFilesUpToFourGigabytesLessOneByte)
{
    for (const char* type : {"vfat", "msdos", "fuse.fusefat"}) {
        const std::optional<platform::FileSizeLimit> limit = platform::FileSizeLimitOfType(type);
        ASSERT_TRUE(limit) << type;
        EXPECT_EQ(limit->largestFile, 4294967295u);
        EXPECT_EQ(limit->fileSystem, QStringLiteral("FAT32"));
    }
    for (const char* type : {"ext4", "fuseblk", "exfat", "ntfs3", "tmpfs", "nfs4", "cifs"})
        EXPECT_FALSE(platform::FileSizeLimitOfType(type)) << type;
    EXPECT_FALSE(platform::FileSizeLimitOf(QDir::tempPath()));
}

}  // namespace

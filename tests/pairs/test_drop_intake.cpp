/*
 * Exercises CollectDroppedPaths, which sorts dropped files, folders and links into paths to take,
 * items refused with a reason, and folders that gave no takes. A test lays out real files in a
 * temporary folder, passes some of their paths in, and compares the resulting lists, order
 * included in most checks. One test carries the paths on into a JobList, to see that what a folder
 * yields also pairs up into the right rows.
 */
#include "pairs/DropIntake.h"
#include "pairs/JobList.h"
#include "tests/common/QtPrinting.h"
#include "tests/common/WavBuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture object for each test, so files put down by one test are never
// seen by another.
class DropIntakeTest : public ::testing::Test {
protected:
    // Creates missing parent folders, so a relative name may contain them. The default content is
    // a small mono WAV whatever the extension. EXPECT is used since ASSERT cannot appear in a
    // function that returns a value.
    QString Put(const QString& relative, const QByteArray& bytes = MonoWav(16, SampleBytes(10, 1)))
    {
        const QString path = m_folder.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(WriteBytes(path, bytes));
        return path;
    }

    // The target need not exist: a symbolic link to a missing path is still created, which the
    // dangling case relies on.
    QString Link(const QString& target, const QString& name)
    {
        const QString path = m_folder.filePath(name);
        EXPECT_TRUE(QFile::link(target, path));
        return path;
    }

    // Deletes the folder with its contents when the fixture is destroyed.
    QTemporaryDir m_folder;
};

TEST_F(DropIntakeTest, AFolderGivesEveryFileItsConventionsName)
{
    const QString takeLeft = Put(QStringLiteral("takes/Take L.wav"));
    const QString takeRight = Put(QStringLiteral("takes/Take R.wav"));
    const QString mixLeft = Put(QStringLiteral("takes/Mix.L.wav"));
    const QString mixRight = Put(QStringLiteral("takes/Mix.R.wav"));
    // A lower-case side letter and an upper-case extension both still count.
    const QString lowerCase = Put(QStringLiteral("takes/quiet l.WAV"));
    // Absent from the expected list: a dropped folder is not searched below its own level.
    Put(QStringLiteral("takes/deeper/Inner L.wav"));
    // Carries no channel mark, so it is passed over silently, not refused.
    Put(QStringLiteral("takes/Room tone.wav"));
    // A recorder's stereo file and safety copy beside its tracks are passed over.
    Put(QStringLiteral("takes/Scene001-T001_Tr1_2.wav"));
    Put(QStringLiteral("takes/Scene001-T001_Tr1_D.wav"));
    const QString folder = m_folder.filePath(QStringLiteral("takes"));
    const DropIntake intake = CollectDroppedPaths({folder});
    // Order matters here: names sort with capitals first, so "quiet l" comes after "Take R".
    EXPECT_EQ(intake.paths, (QStringList{mixLeft, mixRight, takeLeft, takeRight, lowerCase}));
    EXPECT_TRUE(intake.refused.isEmpty());
    EXPECT_TRUE(intake.foldersWithoutTakes.isEmpty());
    // The dot form alone: the blank pairs are passed over.
    EXPECT_EQ(CollectDroppedPaths({folder}, *ParseConventionKeys(QStringLiteral("dot"))).paths,
              (QStringList{mixLeft, mixRight}));
}

TEST_F(DropIntakeTest, AFolderOfStemsAndPairsListsEachTakeOnce)
{
    // One wave serves all the files, so the members of a take agree in length and format.
    const QByteArray wave = MonoWav(16, SampleBytes(2000, 3));
    for (const char* stem : {"L", "R", "C", "LFE", "Ls", "Rs"})
        Put(QStringLiteral("mix/Film.%1.wav").arg(QLatin1String(stem)), wave);
    Put(QStringLiteral("mix/Dialogue.L.wav"), wave);
    Put(QStringLiteral("mix/Dialogue.R.wav"), wave);
    Put(QStringLiteral("mix/Boom L.wav"), wave);
    Put(QStringLiteral("mix/Boom R.wav"), wave);
    JobList jobs;
    // Only the accepted paths are handed over; AddNewPaths then has to group them by itself.
    jobs.m_arrNewPaths = CollectDroppedPaths({m_folder.filePath(QStringLiteral("mix"))}).paths;
    jobs.AddNewPaths();
    QStringList rows;
    for (const PairEntry& row : jobs.Rows())
        rows << QStringLiteral("%1 %2 %3").arg(row.m_strOutputName).arg(row.m_nChannels).arg(row.m_bValid);
    // Sorting makes the check independent of the order in which the job list keeps its rows.
    rows.sort();
    // Ten files become three rows: the six Film stems form one 6-channel row, and the two pairs
    // 2-channel rows. The final 1 is m_bValid printed as a number.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Boom.wav 2 1"), QStringLiteral("Dialogue.wav 2 1"),
                                 QStringLiteral("Film.wav 6 1")}));
    EXPECT_TRUE(jobs.LeftOut().empty());
}

TEST_F(DropIntakeTest, AFolderGivesItsRecordersTracksWhenTheirConventionsAreInForce)
{
    const QString left = Put(QStringLiteral("card/Take L.wav"));
    const QString first = Put(QStringLiteral("card/T01_1.WAV"));
    const QString second = Put(QStringLiteral("card/T01_2.WAV"));
    const QString tr = Put(QStringLiteral("card/Scene001-T002_Tr1.wav"));
    // Ends in an underscore and a number like a recorder's track, yet must not be taken for one.
    Put(QStringLiteral("card/Interview_2026.wav"));
    Put(QStringLiteral("card/Mix.C.wav"));
    const QString folder = m_folder.filePath(QStringLiteral("card"));
    // A lone track shows no take: passed over.
    EXPECT_EQ(CollectDroppedPaths({folder}).paths,
              (QStringList{m_folder.filePath(QStringLiteral("card/Mix.C.wav")), first, second, left}));
    Put(QStringLiteral("card/Scene001-T002_Tr2.wav"));
    EXPECT_TRUE(CollectDroppedPaths({folder}).paths.contains(tr)) << "with its second track it is a take";
    // With only the pair conventions in force, the numbered tracks and the lone Mix.C.wav drop
    // out, leaving Take L.wav.
    const DropIntake pairsOnly = CollectDroppedPaths({folder}, *ParseConventionKeys(QStringLiteral("dot,blank")));
    EXPECT_EQ(pairsOnly.paths, QStringList{left});
    // Put runs while the argument list is built, so the folder exists before the call. T05_1.wav
    // is dropped both directly and through its folder; under "tr" alone the folder has no take to
    // offer.
    const DropIntake noPairs =
        CollectDroppedPaths({Put(QStringLiteral("tracks/T05_1.wav")), m_folder.filePath(QStringLiteral("tracks"))},
                            *ParseConventionKeys(QStringLiteral("tr")));
    EXPECT_EQ(noPairs.foldersWithoutTakes, QStringList{m_folder.filePath(QStringLiteral("tracks"))});
}

TEST_F(DropIntakeTest, AFolderWithoutTakesIsNamedAndRefusesNothing)
{
    Put(QStringLiteral("rights/Room tone.wav"));
    // Numbered songs of other lengths are no recorder's take.
    Put(QStringLiteral("rights/Song_1.wav"), MonoWav(16, SampleBytes(10, 1)));
    Put(QStringLiteral("rights/Song_2.wav"), MonoWav(16, SampleBytes(20, 1)));
    // The side letter alone is not enough. Inside a folder a non-WAV file is skipped without a
    // refusal, unlike one dropped directly.
    Put(QStringLiteral("rights/Take R.txt"));
    const QString folder = m_folder.filePath(QStringLiteral("rights"));
    const DropIntake intake = CollectDroppedPaths({folder});
    EXPECT_TRUE(intake.paths.isEmpty());
    EXPECT_TRUE(intake.refused.isEmpty());
    EXPECT_EQ(intake.foldersWithoutTakes, QStringList{folder});
}

TEST_F(DropIntakeTest, TakesWavFilesAndSaysWhyItRefusesTheRest)
{
    const QString text = Put(QStringLiteral("notes.txt"), "notes");
    const QString upper = Put(QStringLiteral("TAKE L.WAV"));
    const QString missing = m_folder.filePath(QStringLiteral("no such take"));
    const QString dangling = Link(m_folder.filePath(QStringLiteral("gone")), QStringLiteral("dangling"));
    const DropIntake intake = CollectDroppedPaths({text, upper, missing, dangling});
    EXPECT_EQ(intake.paths, QStringList{upper});
    // Refusals keep the order of the drop. For the dangling link the item is the link itself,
    // while the reason names the missing target.
    EXPECT_EQ(intake.refused,
              (QList<RefusedItem>{{text, QStringLiteral("is not a WAV file, a folder or a link to one")},
                                  {missing, QStringLiteral("does not exist")},
                                  {dangling, QStringLiteral("leads to %1, which does not exist")
                                                 .arg(m_folder.filePath(QStringLiteral("gone")))}}));
}

TEST_F(DropIntakeTest, HalvesWhoseNamesAreNotUtf8AreRefusedByName)
{
    // Latin-1 names from an old card: no QString leads back to them.
    const QByteArray folder = QFile::encodeName(m_folder.filePath(QStringLiteral("old card")));
    ASSERT_TRUE(QDir().mkdir(m_folder.filePath(QStringLiteral("old card"))));
    // The space after \xE9 ends the hex escape, which would otherwise swallow any hex digits that
    // followed.
    for (const char* name : {"Caf\xE9 L.wav", "Caf\xE9 R.wav"}) {
        // Opened through POSIX with raw bytes, because a QString path could not carry the lone E9
        // byte.
        const int fd = ::open((folder + '/' + name).constData(), O_CREAT | O_WRONLY, 0644);
        // A file system that accepts only UTF-8 names would stop the test here.
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    const QString readable = Put(QStringLiteral("old card/Plain L.wav"));
    const DropIntake intake = CollectDroppedPaths({QFile::decodeName(folder)});
    EXPECT_EQ(intake.paths, QStringList{readable});
    EXPECT_EQ(intake.refused, (QList<RefusedItem>{UndecodableItem(folder + "/Caf\xE9 L.wav"),
                                                  UndecodableItem(folder + "/Caf\xE9 R.wav")}));
    // Spells out the readable form: the undecodable byte appears as the four characters \xE9, the
    // rest of the name as it is.
    EXPECT_EQ(intake.refused[0].item, QFile::decodeName(folder) + QStringLiteral("/Caf\\xE9 L.wav"));
    EXPECT_EQ(intake.refused[0].reason, QStringLiteral("cannot be read: its name is not valid UTF-8; rename it"));

    // A folder with nothing but such halves is not one "without left halves".
    ASSERT_TRUE(QFile::remove(readable));
    // Now no path is accepted, but the two refusals keep the folder out of foldersWithoutTakes.
    const DropIntake only = CollectDroppedPaths({QFile::decodeName(folder)});
    EXPECT_TRUE(only.paths.isEmpty());
    EXPECT_EQ(only.refused.size(), 2);
    EXPECT_TRUE(only.foldersWithoutTakes.isEmpty());
    // Qt cannot name them to remove them with the folder.
    for (const char* name : {"Caf\xE9 L.wav", "Caf\xE9 R.wav"})
        ::unlink(folder + '/' + name);
}

TEST_F(DropIntakeTest, FollowsSymbolicLinksAndDesktopLinks)
{
    const QString target = Put(QStringLiteral("store/Take L.wav"));
    const QString fileLink = Link(target, QStringLiteral("shortcut.wav"));
    // Two hops: chained leads to shortcut.wav, which leads to Take L.wav. The expected result is
    // the final file, not the link in between.
    const QString chained = Link(fileLink, QStringLiteral("chained"));
    Put(QStringLiteral("store/Other L.wav"));
    const QString folderLink = Link(m_folder.filePath(QStringLiteral("store")), QStringLiteral("store link"));
    // Spaces in the URL are written as %20, so the path matches the target only once it has been
    // decoded.
    const QString desktop =
        Put(QStringLiteral("take.desktop"), "[Desktop Entry]\nType=Link\nName=Take\nURL=file://"
                                                + QFile::encodeName(target).replace(" ", "%20") + "\n");
    // Has a URL ending in .wav, but its type is Application, so it must be refused.
    const QString application =
        Put(QStringLiteral("app.desktop"), "[Desktop Entry]\nType=Application\nExec=/bin/true\nURL=file:///x L.wav\n");

    const DropIntake intake = CollectDroppedPaths({fileLink, chained, desktop, application, folderLink});
    // Files found through the folder link are reported under the real folder's path. Take L.wav
    // therefore appears three times, through chained, the desktop link and the folder: duplicates
    // are kept at this stage.
    const QString store = m_folder.filePath(QStringLiteral("store"));
    // A link named as a WAV file stands for itself; one named otherwise leads to its target.
    EXPECT_EQ(intake.paths, (QStringList{fileLink, target, target, store + QStringLiteral("/Other L.wav"), target}));
    // ASSERT stops the test before the index below could reach into an empty list.
    ASSERT_EQ(intake.refused.size(), 1);
    EXPECT_EQ(intake.refused[0].item, application);
}

}  // namespace

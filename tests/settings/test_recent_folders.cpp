/*
 * Checks the recent import folders by saving through SaveRecentFolder and comparing two views of
 * the result: the list that LoadRecentFolders returns and the raw entries in the settings file.
 * SaveRecentFolder takes the current list as an argument, so the tests load it afresh for each
 * save and build on what the store holds. Both views are needed because the store takes ten
 * entries while the list shows nine.
 */
#include "settings/RecentFolders.h"
#include "tests/common/QtPrinting.h"
#include "tests/common/TemporaryStore.h"

#include <vector>

namespace {

using RecentFolders = TemporaryStore;

// Entries count from 1, so the folder at list index i is stored under EntryKey(i + 1). The slash
// separates the section from the entry name.
QString EntryKey(qsizetype number)
{
    return QStringLiteral("Import Recent Folder List/Folder%1").arg(number);
}

QString TakeFolder(int number)
{
    return QStringLiteral("/takes/%1/").arg(number);
}

TEST_F(RecentFolders, TenFoldersFillTheStoreToFolder10AndNineAreShown)
{
    for (int number = 1; number <= 10; ++number)
        SaveRecentFolder(LoadRecentFolders(), TakeFolder(number));

    // Each save puts its folder at the head, so Folder1 ends as /takes/10/ and Folder10 as
    // /takes/1/.
    QStringList newestFirst;
    for (int number = 10; number >= 1; --number)
        newestFirst << TakeFolder(number);
    for (qsizetype entry = 1; entry <= 10; ++entry)
        EXPECT_EQ(RawValue(EntryKey(entry)).toString(), newestFirst[entry - 1]) << "Folder" << entry;
    // The loaded list holds at most nine folders, so a save adds a tenth at most and Folder11 is
    // never written.
    EXPECT_FALSE(RawContains(EntryKey(11)));
    EXPECT_EQ(LoadRecentFolders(), newestFirst.first(9));

    // Moving a shown folder to the head rewrites only the entries it shifts: the
    // "Folder10" that no one reads keeps its old value.
    SaveRecentFolder(LoadRecentFolders(), TakeFolder(5));
    // /takes/5/ stood sixth of the nine, so entries 1 to 6 become 5, 10, 9, 8, 7, 6 while entries
    // 7 to 9 stay 4, 3, 2.
    QStringList moved = newestFirst.first(9);
    moved.removeOne(TakeFolder(5));
    moved.prepend(TakeFolder(5));
    EXPECT_EQ(LoadRecentFolders(), moved);
    EXPECT_EQ(RawValue(EntryKey(10)).toString(), TakeFolder(1));
}

TEST_F(RecentFolders, ChosenFolderGoesToTheHeadAndAListedOneMovesThereIgnoringCase)
{
    struct Case {
        const char* name;
        QStringList stored;
        QString chosen;
        QStringList expected;
    };
    // Where only the letter case differs, the expected head has the spelling just chosen, not the
    // stored one.
    const std::vector<Case> cases = {
        {"empty list", {}, QStringLiteral("/music/"), {QStringLiteral("/music/")}},
        {"new folder",
         {QStringLiteral("/a/"), QStringLiteral("/b/")},
         QStringLiteral("/c/"),
         {QStringLiteral("/c/"), QStringLiteral("/a/"), QStringLiteral("/b/")}},
        {"third of five in other letter case",
         {QStringLiteral("/a/"), QStringLiteral("/b/"), QStringLiteral("/Música/Ärger/"), QStringLiteral("/d/"),
          QStringLiteral("/e/")},
         QStringLiteral("/MÚSICA/ärger/"),
         {QStringLiteral("/MÚSICA/ärger/"), QStringLiteral("/a/"), QStringLiteral("/b/"), QStringLiteral("/d/"),
          QStringLiteral("/e/")}},
        {"Greek letters fold too",
         {QStringLiteral("/a/"), QStringLiteral("/Ελλάδα/")},
         QStringLiteral("/ΕΛΛΆΔΑ/"),
         {QStringLiteral("/ΕΛΛΆΔΑ/"), QStringLiteral("/a/")}},
        {"head chosen again",
         {QStringLiteral("/a/"), QStringLiteral("/b/")},
         QStringLiteral("/a/"),
         {QStringLiteral("/a/"), QStringLiteral("/b/")}},
        {"only the whole text matches",
         {QStringLiteral("/music/old/"), QStringLiteral("/a_b/")},
         QStringLiteral("/music/"),
         {QStringLiteral("/music/"), QStringLiteral("/music/old/"), QStringLiteral("/a_b/")}},
        {"the root",
         {QStringLiteral("/a/"), QStringLiteral("/")},
         QStringLiteral("/"),
         {QStringLiteral("/"), QStringLiteral("/a/")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one file, so the section is emptied first. Otherwise Folder3 to Folder5
        // of the five-folder row would still be there for the Greek row, which stores two.
        QSettings(StoreFile(), QSettings::IniFormat).remove(QStringLiteral("Import Recent Folder List"));
        for (qsizetype i = 0; i < c.stored.size(); ++i)
            SetRawValue(EntryKey(i + 1), c.stored[i]);

        SaveRecentFolder(LoadRecentFolders(), c.chosen);

        EXPECT_EQ(LoadRecentFolders(), c.expected);
        // A folder that moved leaves the list as long as it was.
        EXPECT_FALSE(RawContains(EntryKey(c.expected.size() + 1)));
    }
}

TEST_F(RecentFolders, ListsAChosenFileUnderItsFolderWithOneSeparator)
{
    // The folder keeps its closing slash, the root stays a single slash, and a bare file name
    // gives an empty text.
    struct Case {
        const char* file;
        const char* folder;
    } cases[] = {
        {"/music/Take L.wav", "/music/"},
        {"/music/Ünïcødé/Take.R.wav", "/music/Ünïcødé/"},
        {"/Take L.wav", "/"},
        {"Take L.wav", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(RecentFolderOf(QString::fromUtf8(c.file)), QString::fromUtf8(c.folder));
    }
    SaveRecentFolder(LoadRecentFolders(), RecentFolderOf(QStringLiteral("/Take L.wav")));
    EXPECT_EQ(RawValue(EntryKey(1)).toString(), QStringLiteral("/"));
}

}  // namespace

/*
 * Checks the settings functions against a temporary store from both sides: what they write is read
 * back raw by key, and what is planted raw is read back through them. This pins the section and
 * entry names as well as the values, so renaming a key fails here even if reader and writer still
 * agree. The remaining cases cover the defaults, for a store with no file and for stored values of
 * the wrong type.
 */
#include "settings/RecentFolders.h"
#include "settings/SettingsStore.h"
#include "tests/common/QtPrinting.h"
#include "tests/common/TemporaryStore.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

namespace {

using SettingsStore = TemporaryStore;

TEST_F(SettingsStore, EmptyStoreGivesTheDefaultsAndReadingWritesNothing)
{
    EXPECT_EQ(ReadSourceFolder(), QString());
    EXPECT_EQ(ReadDestination(), QString());
    EXPECT_EQ(ReadToolTipOpaque(), 15);
    EXPECT_EQ(LoadRecentFolders(), QStringList());
    // This has to follow the reads above, since it shows that none of them created the file. The
    // folder check also counts hidden entries, so a leftover dot file would fail it.
    EXPECT_FALSE(QFileInfo::exists(StoreFile()));
    EXPECT_TRUE(QDir(Folder()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST_F(SettingsStore, EachValueLandsUnderItsSectionAndEntryInTheUsersFile)
{
    // Rows with the same key overwrite each other in turn. The 300 must come back as 300, so
    // neither writing nor reading may clamp it, and the comma in "Takes, 2024" must not split the
    // text, as a bare comma in an INI value separates list items.
    struct Case {
        const char* key;
        QVariant value;
        std::function<void(const QVariant&)> write;
        std::function<QVariant()> read;
    };
    // Wraps a writer that takes a string so that it fits the write field. The inner lambda
    // captures the writer by value, as it outlives this call.
    const auto text = [](auto write) { return [write](const QVariant& v) { write(v.toString()); }; };
    const Case cases[] = {
        {"File Settings/SourceFolder", QStringLiteral("/music/Takes, 2024"), text(WriteSourceFolder),
         [] { return QVariant(ReadSourceFolder()); }},
        {"File Settings/SourceFolder", QStringLiteral("/"), text(WriteSourceFolder),
         [] { return QVariant(ReadSourceFolder()); }},
        {"File Settings/Destination", QStringLiteral("/out/Ünïcødé=1;#x/"), text(WriteDestination),
         [] { return QVariant(ReadDestination()); }},
        {"Settings/ToolTipOpaque", 40, [](const QVariant& v) { WriteToolTipOpaque(v.toInt()); },
         [] { return QVariant(ReadToolTipOpaque()); }},
        {"Settings/ToolTipOpaque", 300, [](const QVariant& v) { WriteToolTipOpaque(v.toInt()); },
         [] { return QVariant(ReadToolTipOpaque()); }},
        {"Import Recent Folder List/Folder3", QStringLiteral("/field/Dawn/"),
         [](const QVariant& v) { WriteRecentFolderEntry(3, v.toString()); },
         [] { return QVariant(ReadRecentFolderEntry(3)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        c.write(c.value);
        EXPECT_TRUE(QFileInfo(StoreFile()).isFile());
        // Compared as text, so a number matches whether the store hands it back as 40 or "40".
        EXPECT_EQ(RawValue(QString::fromUtf8(c.key)).toString(), c.value.toString());
        EXPECT_EQ(c.read(), c.value);
    }
}

TEST_F(SettingsStore, ValuesThatAreNotOfTheirTypeGiveTheDefault)
{
    // A stored "0" must give 0, not 15: zero is a valid number and must not be taken for a failed
    // conversion. The lists have two items because QVariant turns a list of one into a plain
    // string.
    struct Case {
        const char* key;
        QVariant stored;
        std::function<QVariant()> read;
        QVariant expected;
    } cases[] = {
        {"Settings/ToolTipOpaque", QStringLiteral("opaque"), [] { return QVariant(ReadToolTipOpaque()); }, 15},
        {"Settings/ToolTipOpaque", QString(), [] { return QVariant(ReadToolTipOpaque()); }, 15},
        {"Settings/ToolTipOpaque", QStringLiteral("0"), [] { return QVariant(ReadToolTipOpaque()); }, 0},
        {"File Settings/Destination", QStringList{QStringLiteral("/a/"), QStringLiteral("/b/")},
         [] { return QVariant(ReadDestination()); }, QString()},
        {"Import Recent Folder List/Folder1", QStringList{QStringLiteral("/a/"), QStringLiteral("/b/")},
         [] { return QVariant(LoadRecentFolders()); }, QStringList()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        SetRawValue(QString::fromUtf8(c.key), c.stored);
        EXPECT_EQ(c.read(), c.expected);
    }
}

}  // namespace

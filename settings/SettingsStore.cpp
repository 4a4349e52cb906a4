/*
 * Reads and writes the user's settings, each under a section and an entry name. A call opens the
 * store for one statement and keeps nothing afterwards. Folder texts go through a shared pair of
 * helpers, while numbers, switches and the window size are converted where they are read, each
 * with its own answer for a missing value.
 */
#include "settings/SettingsStore.h"

#include <QSettings>

#include <memory>

namespace {

const QString kFileSettings = QStringLiteral("File Settings");
const QString kSettings = QStringLiteral("Settings");
const QString kRecentFolderList = QStringLiteral("Import Recent Folder List");

QString Key(const QString& section, const QString& entry)
{
    // QSettings takes the slash as the mark between group and entry, so "Settings" and
    // "KeepMetadata" give "Settings/KeepMetadata".
    return section + u'/' + entry;
}

// Only the user's own store: no organisation-wide or system-wide file stands in
// for a missing value.
std::unique_ptr<QSettings> OpenStore()
{
    auto store = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                             QStringLiteral("Velmora Software"), QStringLiteral("Braidwell"));
    store->setFallbacksEnabled(false);
    return store;
}

QString ReadString(const QString& section, const QString& entry)
{
    // The value is held by copy, since the store is destroyed at the end of this statement.
    const QVariant value = OpenStore()->value(Key(section, entry));
    // A value that is no single string (a hand-edited list, say) counts as missing.
    return value.metaType().id() == QMetaType::QString ? value.toString() : QString();
}

// A failed write is ignored: the caller goes on with the value it holds.
void WriteString(const QString& section, const QString& entry, const QString& text)
{
    // QSettings writes out pending changes when it is destroyed, which happens here as the
    // statement ends.
    OpenStore()->setValue(Key(section, entry), text);
}

QString FolderEntryName(int number)
{
    return QStringLiteral("Folder%1").arg(number);
}

}  // namespace

QString ReadSourceFolder()
{
    return ReadString(kFileSettings, QStringLiteral("SourceFolder"));
}

void WriteSourceFolder(const QString& folder)
{
    WriteString(kFileSettings, QStringLiteral("SourceFolder"), folder);
}

QString ReadDestination()
{
    return ReadString(kFileSettings, QStringLiteral("Destination"));
}

void WriteDestination(const QString& folder)
{
    WriteString(kFileSettings, QStringLiteral("Destination"), folder);
}

int ReadToolTipOpaque()
{
    bool isNumber = false;
    // toInt also takes digits stored as text, as an INI file holds them. A missing value leaves
    // isNumber false.
    const int percent = OpenStore()->value(Key(kSettings, QStringLiteral("ToolTipOpaque"))).toInt(&isNumber);
    return isNumber ? percent : kDefaultToolTipOpaque;
}

void WriteToolTipOpaque(int percent)
{
    OpenStore()->setValue(Key(kSettings, QStringLiteral("ToolTipOpaque")), percent);
}

QSize ReadWindowSize()
{
    const QSize size = OpenStore()->value(QStringLiteral("Window/Size")).toSize();
    // A side of 0 still counts as valid; one negative side is enough to drop both.
    return size.isValid() ? size : QSize();
}

void WriteWindowSize(const QSize& size)
{
    OpenStore()->setValue(QStringLiteral("Window/Size"), size);
}

bool ReadKeepMetadata()
{
    // The default counts only for a missing entry. Of stored texts, toBool takes an empty one, "0"
    // and "false" as false and others as true.
    return OpenStore()->value(Key(kSettings, QStringLiteral("KeepMetadata")), true).toBool();
}

void WriteKeepMetadata(bool keep)
{
    OpenStore()->setValue(Key(kSettings, QStringLiteral("KeepMetadata")), keep);
}

bool ReadConvertFloatToPcm()
{
    return OpenStore()->value(Key(kSettings, QStringLiteral("ConvertFloatToPcm")), false).toBool();
}

void WriteConvertFloatToPcm(bool convert)
{
    OpenStore()->setValue(Key(kSettings, QStringLiteral("ConvertFloatToPcm")), convert);
}

bool ReadConventionOn(const QString& key)
{
    return OpenStore()->value(Key(QStringLiteral("Conventions"), key), true).toBool();
}

void WriteConventionOn(const QString& key, bool on)
{
    OpenStore()->setValue(Key(QStringLiteral("Conventions"), key), on);
}

QString ReadRecentFolderEntry(int number)
{
    return ReadString(kRecentFolderList, FolderEntryName(number));
}

void WriteRecentFolderEntry(int number, const QString& folder)
{
    // An empty folder is written as an empty text and does not remove the entry;
    // ReadRecentFolderEntry gives an empty string in both cases.
    WriteString(kRecentFolderList, FolderEntryName(number), folder);
}

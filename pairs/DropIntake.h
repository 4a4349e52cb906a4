#pragma once

#include "pairs/NamingConvention.h"

#include <QList>
#include <QSet>
#include <QStringList>

// A dropped item that gives no WAV file, and why.
struct RefusedItem {
    QString item;
    QString reason;            // "does not exist", "is not a WAV file, a folder or a link to one", ...
    bool undecodable = false;  // its name is not valid UTF-8: the user must rename it
    bool operator==(const RefusedItem&) const = default;
};

// What a drop (or the command line's paths) brings to the job list.
struct DropIntake {
    QStringList paths;                // WAV files to add
    QSet<QString> fromFolders;        // those a folder gave: members of takes, never files to split
    QList<RefusedItem> refused;       // items that are neither WAV files, nor folders, nor links to them
    QStringList foldersWithoutTakes;  // folders that hold no file a convention in force names
};

// An item whose name is not valid UTF-8, which no path here can name: refused by its name
// with escapes ("Caf\xE9 L.wav"), with what to do about it.
RefusedItem UndecodableItem(const QByteArray& item);

// A relative item whose folder cannot be named (SystemAbsolutePath gave nothing, with error).
RefusedItem UnresolvableItem(const QString& item, const QString& error);

// Takes dropped items: a WAV file as it is, a symbolic link named as one too; a folder
// searched (not its sub-folders) for every file that a convention in force names: either half
// of a pair of either form, surround stems, recorders' tracks ("T01_1.WAV"); any other
// symbolic link or a desktop link file replaced by its target.
DropIntake CollectDroppedPaths(const QStringList& items, const ConventionChoice& conventions = AllConventions());

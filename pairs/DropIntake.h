#pragma once

#include <QStringList>

// What a drop (or the command line's paths) brings to the job list.
struct DropIntake {
    QStringList paths;    // WAV files to add
    QStringList refused;  // items that are neither WAV files, nor folders, nor links to them
};

// Takes dropped items: a WAV file as it is; a folder searched (not its sub-folders) for
// left halves of the blank convention; a symbolic link or a desktop link file replaced
// by its target.
DropIntake CollectDroppedPaths(const QStringList& items);

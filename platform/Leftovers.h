#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// What runs that were killed left in a folder (kill -9, a power cut): hidden unfinished
// outputs, and the empty files that claimed an output's name for one, with their notes. Only
// files provably out of use are found: made on this machine by a process that is gone, and
// locked by none.
struct Leftovers {
    QList<QByteArray> unfinished;  // hidden temporary files
    QList<QByteArray> notes;       // the notes of claims
    QStringList claimedNames;      // file names in the folder held by an empty claim
    QString folder;

    // The files a user would count: the unfinished outputs and the claims.
    qsizetype Count() const { return unfinished.size() + claimedNames.size(); }
};

Leftovers FindLeftovers(const QString& folder);

// Removes what FindLeftovers found; returns how many of the files it counts were removed.
qsizetype RemoveLeftovers(const Leftovers& leftovers);

}  // namespace platform

#pragma once

#include "platform/OutputFile.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace platform {

// A mono that a split's record names, and what it was when it was written.
struct RecordedMono {
    QString name;  // a file name in the record's folder
    WrittenFile file;
};

// How many files of killed runs a user would count: the unfinished outputs and the claims;
// and the monos of unfinished splits.
struct LeftoverCount {
    qsizetype files = 0;
    qsizetype monos = 0;
};

// What runs that were killed left in a folder (kill -9, a power cut): hidden unfinished
// outputs, the empty files that claimed an output's name for one, with their notes, and the
// monos a split had named when it was killed, with its record. Only files provably out of use
// are found: made on this machine by a process that is gone, and locked by none.
struct Leftovers {
    QList<QByteArray> unfinished;    // hidden temporary files
    QList<QByteArray> notes;         // the notes of claims
    QStringList claimedNames;        // file names in the folder held by an empty claim
    QList<QByteArray> splitRecords;  // the records of splits killed while their monos took names
    QList<RecordedMono> splitMonos;  // the monos they name that are still the files written
    QString folder;

    LeftoverCount Count() const { return {unfinished.size() + claimedNames.size(), splitMonos.size()}; }
    // Whether the file of that name in the folder is one of these, which a run removes before it writes.
    bool Frees(const QString& fileName) const;
};

Leftovers FindLeftovers(const QString& folder);

// Removes what FindLeftovers found, each file only while it is still what was found; returns
// how many of the files it counts were removed.
LeftoverCount RemoveLeftovers(const Leftovers& leftovers);

// The hidden record, in each folder a split names monos in, of the monos it names there: on the
// device before the first takes its name, removed once the last name is. The next run into a
// folder where a killed split left it removes the monos it names that are still the files written
// (FindLeftovers): a split is left whole or not at all.
class SplitRecord {
    Q_DECLARE_TR_FUNCTIONS(SplitRecord)

public:
    struct Mono {
        QString path;
        WrittenFile file;
    };
    // Writes and syncs the records of monos; false with the reason when one cannot be.
    bool Write(const std::vector<Mono>& monos);
    // Removes the records and syncs their folders; whether they are gone.
    bool Remove();
    QString ErrorString() const { return m_error; }
    int ErrorNumber() const { return m_errorNumber; }

private:
    bool Fail(const QByteArray& path);

    QList<QByteArray> m_paths;
    QString m_error;
    int m_errorNumber = 0;
};

}  // namespace platform

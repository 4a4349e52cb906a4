#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// What the files a convention names are: the two halves of a stereo pair, the stems of a
// surround mix, or a recorder's tracks.
enum class ConventionKind { Pair, Surround, Tracks };

// The rows of the convention table.
enum ConventionRow { kDotPair, kBlankPair, kSurround, kNumberedTracks, kTrTracks, kConventionCount };

// One way of naming the mono files of a recording.
struct NamingConvention {
    Q_DECLARE_TR_FUNCTIONS(NamingConvention)

public:
    // The example in the user's language.
    QString Example() const { return tr(example); }

    QString text;
    const char* example;  // in English, marked for translation
    QString leftSuffix;   // a pair's; empty for the others
    QString rightSuffix;
    bool checked = true;
    ConventionKind kind = ConventionKind::Pair;
    QString key;  // its name in the settings and on the command line
};

const std::array<NamingConvention, kConventionCount>& NamingConventions();

// ".L", ".R", " L", " R": even entries name left halves, odd entries right halves.
const QStringList& ConventionSuffixes();

// Which conventions are in force, by table row.
using ConventionChoice = std::array<bool, kConventionCount>;

// Every convention in force: how a list starts.
ConventionChoice AllConventions();

// The conventions named in a comma-separated list of keys ("dot,surround"), none for an empty
// list; nothing when it names an unknown one.
std::optional<ConventionChoice> ParseConventionKeys(const QString& list);

// The keys of every convention, "dot, blank, ...", to tell a user what there is.
QString ConventionKeyList();

// The forms of the conventions in force as the list of conventions shows them: "*.L/.R, * L/ R".
QString ConventionFormsText(const ConventionChoice& conventions);

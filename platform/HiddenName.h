#pragma once

#include <QByteArray>

#include <optional>

namespace platform {

// The names of a run's files that no user should see: ".braidwell-HOST-PID-RANDOM.tmp" for an
// output being written, ".braidwell-HOST-PID-RANDOM.claim" for the note of a name claimed for it,
// ".braidwell-HOST-PID-RANDOM.split" for the record of the monos a split is naming. The host and
// the process let a later run tell whether such a file may still be in use.
namespace hidden {

inline constexpr char kPrefix[] = ".braidwell-";
inline constexpr char kTemporarySuffix[] = ".tmp";
inline constexpr char kNoteSuffix[] = ".claim";
inline constexpr char kSplitSuffix[] = ".split";

// folder + "/.braidwell-HOST-PID-RANDOM": a new stem for this process, with no suffix yet.
QByteArray NewStem(const QByteArray& folder);

// This machine's name as the stems carry it.
QByteArray HostTag();

enum class Kind {
    Unfinished,   // an output being written
    Note,         // a claim's note
    SplitRecord,  // the record of a split's monos
};

struct Parsed {
    QByteArray host;
    qint64 pid = 0;
    Kind kind = Kind::Unfinished;
};

// What a file name in a folder says of the run that made it; nothing when it is no such name.
std::optional<Parsed> Parse(const QByteArray& fileName);

}  // namespace hidden
}  // namespace platform

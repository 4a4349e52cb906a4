#pragma once

#include "pairs/NamingConvention.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// A file named as a member of a surround set or of a recorder's tracks.
struct MemberName {
    int convention = -1;  // its row of the convention table
    QString stem;         // the path without the member's suffix and extension: ".../Mix", ".../T01"
    QString suffix;       // the suffix up to the extension as the set's members share it: ".", " ", "_", "_Tr"
    QString role;         // surround: the position's letters as the table spells them ("LFE"); tracks: the number
    int track = 0;        // tracks: the number
};

// One stem of a surround mix.
struct SurroundRole {
    const char* letters;     // "Ls"
    std::uint32_t position;  // its speaker position
    // Where it plays beside rear surrounds: "Ls" and "Rs" are then the sides.
    std::uint32_t besideRear;
    bool rear;  // "Lsr", "Rsr"
};

inline constexpr int kSurroundRoleCount = 14;

// L, R, C, LFE, Ls, Rs, Lss, Rss, Lsr, Rsr, S, Cs, Lc, Rc.
const std::array<SurroundRole, kSurroundRoleCount>& SurroundRoles();

// The file at path as a surround stem: "Mix.C.wav", "Mix LFE.wav", any letter case.
std::optional<MemberName> SurroundMemberName(const QString& path);

// The file at path as a track of the numbered ("T01_2.WAV") or the "_Tr" ("Scene-T001_Tr2.wav")
// form, as convention says.
std::optional<MemberName> TrackMemberName(const QString& path, int convention);

// A file a recorder writes beside a take's tracks that is not one of them.
struct RecorderExtra {
    enum class Kind {
        StereoMix,  // two tracks as one stereo file: "…_Tr1_2.wav"
        DualLevel,  // a track recorded again at a lower level, a safety copy: "…_Tr1_D.wav"
    };
    Kind kind = Kind::StereoMix;
    int track = 0;       // the track it copies, or the mix's first
    int otherTrack = 0;  // the mix's second
};

// The file at path as such an extra file of a "_Tr" take (as Zoom's recorders write them).
std::optional<RecorderExtra> RecorderExtraOf(const QString& path);

// The path of the stem of member's surround mix that plays role.
QString StemPath(const MemberName& member, const SurroundRole& role);

// L and R: the front every surround set is built on.
bool IsFrontPair(const SurroundRole& role);

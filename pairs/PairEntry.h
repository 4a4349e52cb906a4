#pragma once

#include "pairs/MonoNames.h"
#include "pairs/NamingConvention.h"
#include "wave/ChannelLayout.h"
#include "wave/OutputHeader.h"
#include "wave/WaveInfo.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class SourceCache;

// The row of the first convention in force that the path's name fits; -1 when none does.
int ConventionOf(const QString& path, const ConventionChoice& conventions);

// One member of a set: a surround stem or a recorder's track, and the channel it becomes.
struct SetMember {
    QString name;                // as found on disk
    QString role;                // "L", "LFE", "Ls"; a track's number
    int track = 0;               // a track's number; 0 for surround stems
    std::uint32_t position = 0;  // a surround stem's speaker position in its set
    WaveInfo info;
};

// One row of the job list: a left/right pair of mono sources and the stereo file they make,
// or a set of mono members (surround stems, a recorder's tracks) and the file of as many
// channels; or a split row: a file of several channels and the mono files it becomes.
struct PairEntry {
    QString m_strOutputName;
    QString m_strLeftName;  // as found on disk; empty when the left half is missing
    QString m_strRightName;
    bool m_bSizeMismatch = false;
    bool m_bValid = false;
    bool m_bMatchesConvention = false;
    int m_nChannels = 0;
    int m_nBitsPerSample = 0;
    int m_nSampleRate = 0;
    int m_nFormatTag = 0;
    bool m_bLeftFound = false;
    bool m_bRightFound = false;
    bool m_bRemove = false;
    std::uint64_t m_nLeftDataSize = 0;
    std::uint64_t m_nRightDataSize = 0;
    QString m_strSourcePath;
    WaveInfo m_leftInfo;  // facts of each half, all zero when it is missing
    WaveInfo m_rightInfo;
    // Every spelling on disk when a partner exists more than once ignoring case; it is then not found.
    QStringList m_arrLeftSpellings;
    QStringList m_arrRightSpellings;

    // The conventions in force when the row was made.
    ConventionChoice m_conventions = AllConventions();
    // The table row of the convention the row's name fits; -1 when it fits none in force.
    int m_nConvention = -1;
    // A set's members found, in channel order; empty for a pair.
    std::vector<SetMember> m_arrMembers;
    // A set's members that must be there and are not ("Mix.R.wav").
    QStringList m_arrMissingMembers;
    // Every spelling of a set's member that exists more than once ignoring case.
    QStringList m_arrMemberSpellings;
    // Mono files beside the take named as its name, a separator and a word that no convention
    // joins ("Mix.Lt.wav"): not of the output, and said so.
    QStringList m_arrUnjoinedNames;
    // Other paths added for the take of this row, in their order: when the conventions
    // change, each may make a row of its own again.
    QStringList m_arrMergedPaths;

    // A split row: the file named, of several channels, is written as one mono file a channel.
    bool m_bSplit = false;
    WaveInfo m_splitInfo;  // its facts
    // The convention that names its monos; -1 when none in force can.
    int m_nMonoConvention = -1;
    std::vector<MonoFile> m_arrMonos;  // in channel order

    // Takes the added path: its convention and the output name. The partner search
    // (FindPartners) follows for a row that fits a convention and is kept.
    void InitFromPath(const QString& path, const ConventionChoice& conventions = AllConventions());
    // Makes the row the split of the file at path, of these facts.
    void InitSplit(const QString& path, const WaveInfo& facts, const ConventionChoice& conventions);
    void CheckConvention();
    void FindPartners(SourceCache& cache);

    // The partner paths as the convention forms them, whether or not they exist.
    QString FormedLeftPath() const;
    QString FormedRightPath() const;

    QString GetLeftPath() const;
    QString GetRightPath() const;

    // Whether the row is a set of surround stems or tracks rather than a pair.
    bool IsSet() const;
    // What two rows of one take share, whichever of its files each was made from; empty for
    // a name that fits no convention.
    QString TakeKey() const;
    // The path of the take without its members' suffixes: ".../Mix" of ".../Mix.L.wav".
    QString TakeStemPath() const;
    // Every file the row was made from or found: the path added, the sources, each spelling of
    // an ambiguous member.
    QStringList NamedFiles() const;
    // The names of the files the row writes: its output's, or a split's monos'.
    QStringList OutputNames() const;
    // The paths of the sources found, in channel order.
    QStringList SourcePaths() const;
    // Their facts as read when the row was made.
    std::vector<WaveInfo> SourceFacts() const;
    // The first one's, whose format every source of a valid row has.
    const WaveInfo& FirstSourceFacts() const;
    // How they become the output's channels.
    ChannelLayout Layout() const;
    // Where a split's mono stands among its source's channels.
    MonoOfSource MonoPlace(size_t mono) const;

private:
    void FindPair(SourceCache& cache);
    // Makes the row the surround set of its take; with onlyBeyondPair, only when the take has a
    // stem besides its left and right ones. Whether it did.
    bool FindSurroundSet(SourceCache& cache, bool onlyBeyondPair);
    void FindTrackSet(SourceCache& cache);
    void DecideSet();
    void FindUnjoined(SourceCache& cache);
};

// Why a set cannot be joined beyond the rules every set's members follow.
enum class SetShape {
    Complete,
    Ambiguous,        // a member exists in several spellings
    MemberMissing,    // a surround set without its left or right stem
    OnlyPair,         // a surround set of nothing but a left and right stem
    OneTrack,         // tracks: only one found
    NotOneRecording,  // tracks: nothing shows that the files are one recording's
    PositionTaken,    // two stems play at one speaker position
};

// Whether files named as one take's tracks show that they are one recording's: two of them whose
// iXML names the same recording (its FAMILY_UID, or project, scene and take with one start),
// or, where iXML says neither, of one format, length and start. Unrelated files that happen to
// be numbered ("Song_1.wav", "Song_2.wav") are no take.
bool TracksCorroborated(const std::vector<WaveInfo>& members);

// The shape of a set row's members; with PositionTaken, the two members in clash.
SetShape ShapeOf(const PairEntry& row, int* first = nullptr, int* second = nullptr);

// A file that is a member of a take, by any convention, whether in force or not.
struct TakeHalf {
    QString take;
    bool left = true;
    QString role;  // surround stems but L and R: the letters; tracks: the number; else empty
    bool track = false;
};

// Whether a file of these facts, named by itself, is split rather than joined: a WAV file of
// several channels.
bool IsSplitSource(const WaveInfo& facts);

// What path is when it is an existing mono WAV and another member of its take exists beside
// it; nothing otherwise.
std::optional<TakeHalf> TakeHalfAt(const QString& path, SourceCache& cache);

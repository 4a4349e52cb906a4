#include "pairs/PairEntry.h"

#include "pairs/MemberName.h"
#include "pairs/NamingConvention.h"
#include "pairs/PathText.h"
#include "pairs/SourceCache.h"
#include "wave/Bext.h"
#include "wave/Ixml.h"

#include <algorithm>
#include <map>

namespace {

// The separator and channel letter plus a four-character extension.
constexpr qsizetype kSuffixAndExtension = 6;

// The two characters in front of the path's last full stop.
QString ChannelSuffixOf(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    return Mid(path, dot - 2, 2);
}

// The path's ".wav" as spelled: ".WAV" stays.
QString ExtensionOf(const QString& path)
{
    return EndsWithIgnoringCase(path, u".wav") ? path.right(4) : QStringLiteral(".wav");
}

QString FormedPartnerPath(const QString& sourcePath, QChar letter)
{
    const QString stem = sourcePath.left(sourcePath.size() - kSuffixAndExtension);
    return stem + ChannelSuffixOf(sourcePath).at(0) + letter + QStringLiteral(".wav");
}

// Every file beside track that is a track of its take by its convention, by track number. A
// track whose name exists in several letter cases ("T01_1.WAV", "t01_1.WAV") is the one spelled
// as track's take, as a pair's halves are found by their own spelling first: the other is
// another take's.
std::map<int, QStringList> TracksOfTake(const MemberName& track, SourceCache& cache)
{
    const QString folder = FolderOf(track.stem);
    const QString spelling = FileNameOf(track.stem);
    const QString take = NameKey(spelling);
    std::map<int, QStringList> pathsOfTrack;
    std::map<int, QStringList> spelledAlike;
    for (const QString& name : cache.NamesIn(folder)) {
        const QString path = JoinPath(folder, name);
        const std::optional<MemberName> other = TrackMemberName(path, track.convention);
        if (!other || NameKey(FileNameOf(other->stem)) != take)
            continue;
        pathsOfTrack[other->track] << path;
        if (FileNameOf(other->stem) == spelling)
            spelledAlike[other->track] << path;
    }
    for (auto& [number, paths] : pathsOfTrack) {
        if (const auto alike = spelledAlike.find(number); alike != spelledAlike.end())
            paths = alike->second;
    }
    return pathsOfTrack;
}

// The path's name as a member of a set by the convention of that row.
std::optional<MemberName> SetMemberName(const QString& path, int convention)
{
    return convention == kSurround ? SurroundMemberName(path) : TrackMemberName(path, convention);
}

}  // namespace

int ConventionOf(const QString& path, const ConventionChoice& conventions)
{
    // A recorder's extra file beside its tracks is no member of any take.
    if (RecorderExtraOf(path))
        return -1;
    const QString suffix = ChannelSuffixOf(path);
    const QStringList& pairSuffixes = ConventionSuffixes();
    for (qsizetype i = 0; i < pairSuffixes.size(); ++i) {
        if (suffix.compare(pairSuffixes.at(i), Qt::CaseInsensitive) == 0) {
            // Even and odd suffixes belong to the pair conventions' rows in turn.
            if (conventions[size_t(i / 2)])
                return int(i / 2);
            break;
        }
    }
    if (conventions[kSurround] && SurroundMemberName(path))
        return kSurround;
    for (const int row : {kTrTracks, kNumberedTracks}) {
        if (conventions[size_t(row)] && TrackMemberName(path, row))
            return row;
    }
    return -1;
}

void PairEntry::CheckConvention()
{
    m_nConvention = ConventionOf(m_strSourcePath, m_conventions);
    m_bMatchesConvention = m_nConvention >= 0;
    m_bValid = m_bMatchesConvention;
}

void PairEntry::InitFromPath(const QString& path, const ConventionChoice& conventions)
{
    m_strSourcePath = path;
    m_conventions = conventions;
    m_strOutputName = FileNameOf(path);
    CheckConvention();
    if (!m_bMatchesConvention)
        return;
    if (IsSet())
        m_strOutputName = FileNameOf(SetMemberName(path, m_nConvention)->stem) + ExtensionOf(path);
    else
        m_strOutputName = m_strOutputName.left(m_strOutputName.size() - kSuffixAndExtension) + ExtensionOf(path);
}

void PairEntry::InitSplit(const QString& path, const WaveInfo& facts, const ConventionChoice& conventions)
{
    m_strSourcePath = path;
    m_conventions = conventions;
    m_strOutputName = FileNameOf(path);
    m_bSplit = true;
    m_splitInfo = facts;
    const MonoNaming naming = NameMonos(m_strOutputName, facts, conventions);
    m_nMonoConvention = naming.convention;
    m_arrMonos = naming.monos;
    m_nChannels = facts.channels;
    m_nBitsPerSample = facts.bitsPerSample;
    m_nSampleRate = int(facts.sampleRate);
    m_nFormatTag = facts.effectiveTag;
    m_bValid = CheckSource(facts, SourceUse::Split) == SourceFault::None && m_nMonoConvention >= 0;
}

bool IsSplitSource(const WaveInfo& facts)
{
    return facts.problem == ReadProblem::None && facts.channels >= 2;
}

QStringList PairEntry::OutputNames() const
{
    if (!m_bSplit)
        return {m_strOutputName};
    QStringList names;
    for (const MonoFile& mono : m_arrMonos)
        names << mono.name;
    return names;
}

QString PairEntry::FormedLeftPath() const
{
    return FormedPartnerPath(m_strSourcePath, u'L');
}

QString PairEntry::FormedRightPath() const
{
    return FormedPartnerPath(m_strSourcePath, u'R');
}

void PairEntry::FindPartners(SourceCache& cache)
{
    switch (NamingConventions().at(size_t(m_nConvention)).kind) {
    case ConventionKind::Pair:
        // A pair with more stems beside it is a surround mix.
        if (!m_conventions[kSurround] || !FindSurroundSet(cache, true))
            FindPair(cache);
        break;
    case ConventionKind::Surround: FindSurroundSet(cache, false); break;
    case ConventionKind::Tracks: FindTrackSet(cache); break;
    }
    // The output's extension is spelled as its first member's, as a split keeps its source's:
    // "T3_1.WAV" and the rest join as "T3.WAV", which is the file they were split from.
    if (const QStringList sources = SourcePaths(); !sources.isEmpty())
        m_strOutputName = m_strOutputName.chopped(4) + ExtensionOf(sources.front());
    FindUnjoined(cache);
}

void PairEntry::FindUnjoined(SourceCache& cache)
{
    const QString stem = TakeStemPath();
    const QString folder = FolderOf(stem);
    // In the order of their codes, which gives the files in the order of their names.
    for (const QChar separator : {u' ', u'.', u'_'}) {
        const QString prefix = FileNameOf(stem) + separator;
        const qsizetype prefixSize = NameKey(prefix).size();
        for (const QString& name : cache.NamesStartingWith(folder, prefix)) {
            // A word, not a number, before ".wav": "Take 2.wav" is another take's output, "Mix.Lt.wav" a stem.
            const QString key = NameKey(name);
            if (!key.endsWith(u".wav") || key.size() <= prefixSize + 4)
                continue;
            const QStringView word = QStringView(key).mid(prefixSize).chopped(4);
            if (!word.front().isLetter()
                || !std::all_of(word.begin(), word.end(), [](QChar c) { return c.isLetterOrNumber(); }))
                continue;
            // A member of this take or of another by any convention, turned off or not, is no stranger.
            const QString path = JoinPath(folder, name);
            if (ConventionOf(path, AllConventions()) >= 0)
                continue;
            // Only a mono file could have been a stem or a track: a file of several channels is a mix.
            const WaveInfo& facts = cache.Facts(path);
            if (facts.problem == ReadProblem::None && facts.channels == 1)
                m_arrUnjoinedNames << name;
        }
    }
}

void PairEntry::FindPair(SourceCache& cache)
{
    const QStringList leftPaths = cache.FindIgnoringCase(FormedLeftPath());
    const QStringList rightPaths = cache.FindIgnoringCase(FormedRightPath());
    // Two spellings of one half: taking either would be a guess.
    m_bLeftFound = leftPaths.size() == 1;
    m_bRightFound = rightPaths.size() == 1;
    if (leftPaths.size() > 1)
        m_arrLeftSpellings = leftPaths;
    if (rightPaths.size() > 1)
        m_arrRightSpellings = rightPaths;
    if (m_bLeftFound) {
        m_strLeftName = FileNameOf(leftPaths.front());
        m_leftInfo = cache.Facts(leftPaths.front());
        m_nLeftDataSize = m_leftInfo.dataSize;
    }
    if (m_bRightFound) {
        m_strRightName = FileNameOf(rightPaths.front());
        m_rightInfo = cache.Facts(rightPaths.front());
        m_nRightDataSize = m_rightInfo.dataSize;
    }
    m_nFormatTag = m_bLeftFound ? m_leftInfo.formatTag : m_rightInfo.formatTag;

    m_bValid = false;
    if (m_bLeftFound && m_bRightFound) {
        if (CheckCompatible(m_leftInfo, m_rightInfo) == Incompatibility::None) {
            m_bValid = true;
            m_nChannels = 2;
            m_nBitsPerSample = m_leftInfo.bitsPerSample;
            m_nSampleRate = int(m_leftInfo.sampleRate);
            m_bSizeMismatch = m_nLeftDataSize != m_nRightDataSize;
        } else {
            m_nChannels = 0;
            m_nBitsPerSample = 0;
            m_nSampleRate = 0;
        }
    } else if (m_bLeftFound || m_bRightFound) {
        const WaveInfo& found = m_bLeftFound ? m_leftInfo : m_rightInfo;
        m_nChannels = found.channels;
        m_nBitsPerSample = found.bitsPerSample;
        m_nSampleRate = int(found.sampleRate);
    }
}

bool PairEntry::FindSurroundSet(SourceCache& cache, bool onlyBeyondPair)
{
    const std::optional<MemberName> added = SurroundMemberName(m_strSourcePath);
    if (!added)
        return false;
    const auto& roles = SurroundRoles();
    // Most pairs have no stem beside them: the folder's listing says so without a look at the disk.
    static const QStringList stemsBeyondPair = [&] {
        QStringList endings;
        for (const SurroundRole& role : roles) {
            if (!IsFrontPair(role))
                endings << NameKey(QLatin1String(role.letters) + QStringLiteral(".wav"));
        }
        return endings;
    }();
    if (onlyBeyondPair
        && !cache.ListedIgnoringCase(FolderOf(added->stem), FileNameOf(added->stem) + added->suffix, stemsBeyondPair))
        return false;
    std::vector<std::pair<const SurroundRole*, QString>> stems;  // found once, with their paths
    QStringList missing;
    QStringList spellings;
    bool beyondPair = false;
    for (const SurroundRole& role : roles) {
        const QStringList paths = cache.FindIgnoringCase(StemPath(*added, role));
        if (paths.isEmpty()) {
            if (IsFrontPair(role))
                missing << FileNameOf(StemPath(*added, role));
            continue;
        }
        beyondPair = beyondPair || !IsFrontPair(role);
        if (paths.size() > 1) {
            if (spellings.isEmpty())
                spellings = paths;
            continue;
        }
        stems.emplace_back(&role, paths.front());
    }
    if (onlyBeyondPair && !beyondPair)
        return false;
    // Beside rear surrounds, Ls and Rs are the sides.
    const bool rearPair = std::any_of(stems.begin(), stems.end(), [](const auto& stem) { return stem.first->rear; });
    std::vector<SetMember> found;
    found.reserve(stems.size());
    for (const auto& [role, path] : stems)
        found.push_back({FileNameOf(path), QLatin1String(role->letters), 0,
                         rearPair ? role->besideRear : role->position, cache.Facts(path)});
    std::stable_sort(found.begin(), found.end(),
                     [](const SetMember& a, const SetMember& b) { return a.position < b.position; });
    m_nConvention = kSurround;
    m_arrMembers = std::move(found);
    m_arrMissingMembers = missing;
    m_arrMemberSpellings = spellings;
    DecideSet();
    return true;
}

void PairEntry::FindTrackSet(SourceCache& cache)
{
    const std::map<int, QStringList> pathsOfTrack =
        TracksOfTake(*TrackMemberName(m_strSourcePath, m_nConvention), cache);
    for (const auto& [track, paths] : pathsOfTrack) {
        // "T01_1.WAV" beside "T01_01.wav", or two letter cases: either could be the track.
        if (paths.size() > 1) {
            if (m_arrMemberSpellings.isEmpty())
                m_arrMemberSpellings = paths;
            continue;
        }
        m_arrMembers.push_back(
            {FileNameOf(paths.front()), QString::number(track), track, 0, cache.Facts(paths.front())});
    }
    if (pathsOfTrack.empty())
        m_arrMissingMembers << FileNameOf(m_strSourcePath);
    DecideSet();
}

void PairEntry::DecideSet()
{
    m_bValid = false;
    m_nChannels = 0;
    m_nBitsPerSample = 0;
    m_nSampleRate = 0;
    m_nFormatTag = m_arrMembers.empty() ? 0 : m_arrMembers.front().info.formatTag;
    if (ShapeOf(*this) != SetShape::Complete || CheckSet(SourceFacts()).kind != SetMismatch::Kind::None)
        return;
    const WaveInfo& first = m_arrMembers.front().info;
    m_bValid = true;
    m_nChannels = int(m_arrMembers.size());
    m_nBitsPerSample = first.bitsPerSample;
    m_nSampleRate = int(first.sampleRate);
}

QString PairEntry::GetLeftPath() const
{
    return JoinPath(FolderOf(m_strSourcePath), m_strLeftName);
}

QString PairEntry::GetRightPath() const
{
    return JoinPath(FolderOf(m_strSourcePath), m_strRightName);
}

bool PairEntry::IsSet() const
{
    return m_nConvention >= 0 && NamingConventions().at(size_t(m_nConvention)).kind != ConventionKind::Pair;
}

QString PairEntry::TakeStemPath() const
{
    if (const std::optional<MemberName> member = SetMemberName(m_strSourcePath, IsSet() ? m_nConvention : kSurround))
        return member->stem;
    return m_strSourcePath.left(m_strSourcePath.size() - kSuffixAndExtension);
}

QString PairEntry::TakeKey() const
{
    if (!m_bMatchesConvention)
        return {};
    // A pair's halves and a surround mix's stems share the stem and the separator.
    if (const std::optional<MemberName> member = SetMemberName(m_strSourcePath, IsSet() ? m_nConvention : kSurround))
        return NameKey(member->stem + member->suffix);
    return NameKey(m_strSourcePath.left(m_strSourcePath.size() - kSuffixAndExtension)
                   + ChannelSuffixOf(m_strSourcePath).at(0));
}

QStringList PairEntry::SourcePaths() const
{
    if (m_bSplit)
        return {m_strSourcePath};
    QStringList paths;
    if (IsSet()) {
        for (const SetMember& member : m_arrMembers)
            paths << JoinPath(FolderOf(m_strSourcePath), member.name);
        return paths;
    }
    if (m_bLeftFound)
        paths << GetLeftPath();
    if (m_bRightFound)
        paths << GetRightPath();
    return paths;
}

QStringList PairEntry::NamedFiles() const
{
    return QStringList{m_strSourcePath} + SourcePaths() + m_arrLeftSpellings + m_arrRightSpellings
           + m_arrMemberSpellings;
}

std::vector<WaveInfo> PairEntry::SourceFacts() const
{
    if (m_bSplit)
        return {m_splitInfo};
    if (!IsSet())
        return {m_leftInfo, m_rightInfo};
    std::vector<WaveInfo> facts;
    for (const SetMember& member : m_arrMembers)
        facts.push_back(member.info);
    return facts;
}

const WaveInfo& PairEntry::FirstSourceFacts() const
{
    if (m_bSplit)
        return m_splitInfo;
    return IsSet() && !m_arrMembers.empty() ? m_arrMembers.front().info : m_leftInfo;
}

ChannelLayout PairEntry::Layout() const
{
    ChannelLayout layout;
    if (!IsSet())
        return layout;
    const bool tracks = m_nConvention != kSurround;
    layout.padShorter = false;
    layout.channelMask = 0;
    for (const SetMember& member : m_arrMembers) {
        layout.channelMask |= member.position;
        // Said in the file, which is not translated.
        layout.names << (tracks ? QStringLiteral("Track ") + member.role : member.role);
        if (tracks)
            layout.trackNumbers << member.track;
    }
    // Two tracks are written as a pair is.
    if (tracks && m_arrMembers.size() == 2)
        layout.channelMask = kStereoChannelMask;
    return layout;
}

MonoOfSource PairEntry::MonoPlace(size_t mono) const
{
    const MonoFile& file = m_arrMonos.at(mono);
    // Said in the file, which is not translated.
    return {int(mono), int(m_arrMonos.size()), file.track > 0 ? file.track : int(mono) + 1,
            file.track > 0 ? QStringLiteral("Track ") + file.role : file.role};
}

namespace {

// What a file named as a track says of the recording it belongs to.
struct TrackSays {
    const WaveInfo& info;
    IxmlFacts ixml;
    std::optional<std::uint64_t> start;
};

// Whether two files named as tracks of one take show that they are one recording's.
bool SameRecording(const TrackSays& one, const TrackSays& other)
{
    if (one.info.problem != ReadProblem::None || other.info.problem != ReadProblem::None)
        return false;
    if (!one.ixml.familyUid.isEmpty() && !other.ixml.familyUid.isEmpty())
        return one.ixml.familyUid == other.ixml.familyUid;
    if (!one.ixml.take.isEmpty() && !other.ixml.take.isEmpty())
        return one.start == other.start && one.ixml.project == other.ixml.project && one.ixml.scene == other.ixml.scene
               && one.ixml.take == other.ixml.take;
    return one.start == other.start && one.info.sampleRate == other.info.sampleRate
           && one.info.bitsPerSample == other.info.bitsPerSample && one.info.effectiveTag == other.info.effectiveTag
           && one.info.dataSize == other.info.dataSize;
}

}  // namespace

bool TracksCorroborated(const std::vector<WaveInfo>& members)
{
    // Each file's iXML read once, whatever the number of pairs compared.
    std::vector<TrackSays> says;
    says.reserve(members.size());
    for (const WaveInfo& member : members)
        says.push_back({member, ReadIxmlFacts(member.chunks.ixml), BextTimeReference(member.chunks.bext)});
    for (size_t i = 0; i < says.size(); ++i) {
        for (size_t j = i + 1; j < says.size(); ++j) {
            if (SameRecording(says[i], says[j]))
                return true;
        }
    }
    return false;
}

SetShape ShapeOf(const PairEntry& row, int* first, int* second)
{
    if (!row.m_arrMemberSpellings.isEmpty())
        return SetShape::Ambiguous;
    if (!row.m_arrMissingMembers.isEmpty())
        return SetShape::MemberMissing;
    const std::vector<SetMember>& members = row.m_arrMembers;
    if (row.m_nConvention != kSurround) {
        if (members.size() < 2)
            return SetShape::OneTrack;
        return TracksCorroborated(row.SourceFacts()) ? SetShape::Complete : SetShape::NotOneRecording;
    }
    if (members.size() < 3)
        return SetShape::OnlyPair;
    // Sorted by position: stems that share one stand side by side.
    for (size_t i = 1; i < members.size(); ++i) {
        if (members[i].position == members[i - 1].position) {
            if (first && second) {
                *first = int(i - 1);
                *second = int(i);
            }
            return SetShape::PositionTaken;
        }
    }
    return SetShape::Complete;
}

namespace {

// Whether a file of the take of member other than itself exists: another stem of its surround
// mix, another of its tracks.
bool OtherMemberExists(const MemberName& member, SourceCache& cache)
{
    if (member.convention == kSurround) {
        const auto& roles = SurroundRoles();
        return std::any_of(roles.begin(), roles.end(), [&](const SurroundRole& role) {
            return member.role != QLatin1String(role.letters)
                   && !cache.FindIgnoringCase(StemPath(member, role)).isEmpty();
        });
    }
    const std::map<int, QStringList> tracks = TracksOfTake(member, cache);
    return std::any_of(tracks.begin(), tracks.end(), [&](const auto& track) { return track.first != member.track; });
}

}  // namespace

std::optional<TakeHalf> TakeHalfAt(const QString& path, SourceCache& cache)
{
    PairEntry entry;
    entry.InitFromPath(path);
    if (!entry.m_bMatchesConvention)
        return std::nullopt;
    const WaveInfo& facts = cache.Facts(path);
    if (facts.problem != ReadProblem::None || facts.channels != 1)
        return std::nullopt;
    const QString take = entry.m_strOutputName.chopped(4);
    if (!entry.IsSet()) {
        const bool left = ChannelSuffixOf(path).at(1).toUpper() == u'L';
        if (!cache.FindIgnoringCase(left ? entry.FormedRightPath() : entry.FormedLeftPath()).isEmpty())
            return TakeHalf{take, left, {}, false};
    }
    // A name of several forms ("Mix.L.wav" is a surround stem too) is a member by any of them.
    for (const int row : {int(kSurround), int(kTrTracks), int(kNumberedTracks)}) {
        const std::optional<MemberName> member = SetMemberName(path, row);
        if (member && OtherMemberExists(*member, cache))
            return TakeHalf{FileNameOf(member->stem), false, member->role, row != kSurround};
    }
    return std::nullopt;
}

#include "pairs/MemberName.h"

#include "pairs/PathText.h"
#include "wave/ChannelLayout.h"

namespace {

constexpr QStringView kWaveExtension = u".wav";
// Track numbers longer than this are a year or a serial number, not a recorder's track.
constexpr qsizetype kLongestTrackNumber = 3;

// The name without its ".wav", any letter case; nothing for another extension.
std::optional<QString> WithoutExtension(const QString& path)
{
    if (!EndsWithIgnoringCase(path, kWaveExtension))
        return std::nullopt;
    return path.chopped(kWaveExtension.size());
}

}  // namespace

const std::array<SurroundRole, kSurroundRoleCount>& SurroundRoles()
{
    using namespace speaker;
    static const std::array<SurroundRole, kSurroundRoleCount> roles{{
        {"L", kFrontLeft, kFrontLeft, false},
        {"R", kFrontRight, kFrontRight, false},
        {"C", kFrontCentre, kFrontCentre, false},
        {"LFE", kLowFrequency, kLowFrequency, false},
        {"Ls", kBackLeft, kSideLeft, false},
        {"Rs", kBackRight, kSideRight, false},
        {"Lss", kSideLeft, kSideLeft, false},
        {"Rss", kSideRight, kSideRight, false},
        {"Lsr", kBackLeft, kBackLeft, true},
        {"Rsr", kBackRight, kBackRight, true},
        // The S of LCRS: one surround behind.
        {"S", kBackCentre, kBackCentre, false},
        // 6.1's centre surround, behind as LCRS's S.
        {"Cs", kBackCentre, kBackCentre, false},
        // SDDS 7.1's screen channels between the centre and the left and right.
        {"Lc", kFrontLeftOfCentre, kFrontLeftOfCentre, false},
        {"Rc", kFrontRightOfCentre, kFrontRightOfCentre, false},
    }};
    return roles;
}

std::optional<MemberName> SurroundMemberName(const QString& path)
{
    const std::optional<QString> name = WithoutExtension(path);
    if (!name)
        return std::nullopt;
    const qsizetype separator = std::max(name->lastIndexOf(u'.'), name->lastIndexOf(u' '));
    // The separator must stand inside the file's name, after a stem of at least nothing.
    if (separator < 0 || separator < name->lastIndexOf(kPathSeparator))
        return std::nullopt;
    const QString letters = name->mid(separator + 1);
    for (const SurroundRole& role : SurroundRoles()) {
        if (letters.compare(QLatin1String(role.letters), Qt::CaseInsensitive) == 0)
            return MemberName{kSurround, name->left(separator), name->mid(separator, 1), QLatin1String(role.letters),
                              0};
    }
    return std::nullopt;
}

std::optional<MemberName> TrackMemberName(const QString& path, int convention)
{
    const std::optional<QString> name = WithoutExtension(path);
    if (!name)
        return std::nullopt;
    qsizetype digits = 0;
    while (digits < name->size() && name->at(name->size() - 1 - digits).isDigit()
           && name->at(name->size() - 1 - digits) < u'\x80')
        ++digits;
    if (digits == 0 || digits > kLongestTrackNumber)
        return std::nullopt;
    const QString marker = convention == kTrTracks ? QStringLiteral("_Tr") : QStringLiteral("_");
    const QString beforeNumber = name->chopped(digits);
    if (!EndsWithIgnoringCase(beforeNumber, marker))
        return std::nullopt;
    const QString stem = beforeNumber.chopped(marker.size());
    // Tracks of nothing are no take's.
    if (FileNameOf(stem).isEmpty())
        return std::nullopt;
    const int track = name->right(digits).toInt();
    if (track < 1)
        return std::nullopt;
    return MemberName{convention, stem, beforeNumber.right(marker.size()), QString::number(track), track};
}

std::optional<RecorderExtra> RecorderExtraOf(const QString& path)
{
    const std::optional<QString> name = WithoutExtension(path);
    const qsizetype underscore = name ? name->lastIndexOf(u'_') : -1;
    if (underscore < 0)
        return std::nullopt;
    // What precedes the last "_" must itself be a track of the "_Tr" form.
    const std::optional<MemberName> track = TrackMemberName(name->left(underscore) + QStringLiteral(".wav"), kTrTracks);
    if (!track)
        return std::nullopt;
    const QString tail = name->mid(underscore + 1);
    if (tail.compare(u"D", Qt::CaseInsensitive) == 0)
        return RecorderExtra{RecorderExtra::Kind::DualLevel, track->track, 0};
    bool isNumber = false;
    const int other = tail.toInt(&isNumber);
    if (isNumber && other > 0 && tail.size() <= kLongestTrackNumber && tail.at(0).isDigit())
        return RecorderExtra{RecorderExtra::Kind::StereoMix, track->track, other};
    return std::nullopt;
}

QString StemPath(const MemberName& member, const SurroundRole& role)
{
    return member.stem + member.suffix + QLatin1String(role.letters) + QStringLiteral(".wav");
}

bool IsFrontPair(const SurroundRole& role)
{
    return role.position == speaker::kFrontLeft || role.position == speaker::kFrontRight;
}

#include "pairs/MonoNames.h"

#include "wave/ChannelLayout.h"
#include "wave/Ixml.h"

#include <bit>
#include <optional>

namespace {

// Track numbers of more digits are not read as tracks.
constexpr int kLargestTrackNumber = 999;

// The stems' letters of the channels of a speaker mask, in the mask's order, such that
// joining the stems gives the mask again: nothing where a position has no stem name, or the
// mask leaves channels without a position or the front pair out.
std::optional<QStringList> StemLetters(std::uint32_t mask, int channels)
{
    using namespace speaker;
    if (channels < 3 || std::popcount(mask) != channels || (mask & kStereoChannelMask) != kStereoChannelMask)
        return std::nullopt;
    // Beside rear surrounds, the sides are "Ls" and "Rs"; without them the sides are "Lss" and "Rss".
    const bool rear = (mask & (kBackLeft | kBackRight)) != 0;
    const bool sides = (mask & (kSideLeft | kSideRight)) != 0;
    QStringList letters;
    for (std::uint32_t bit = 1; bit != 0 && bit <= mask; bit <<= 1) {
        if ((mask & bit) == 0)
            continue;
        switch (bit) {
        case kFrontLeft: letters << QStringLiteral("L"); break;
        case kFrontRight: letters << QStringLiteral("R"); break;
        case kFrontCentre: letters << QStringLiteral("C"); break;
        case kLowFrequency: letters << QStringLiteral("LFE"); break;
        // Alone behind it is LCRS's S; among other surrounds 6.1's centre surround.
        case kBackCentre: letters << (rear || sides ? QStringLiteral("Cs") : QStringLiteral("S")); break;
        case kFrontLeftOfCentre: letters << QStringLiteral("Lc"); break;
        case kFrontRightOfCentre: letters << QStringLiteral("Rc"); break;
        case kBackLeft: letters << (sides ? QStringLiteral("Lsr") : QStringLiteral("Ls")); break;
        case kBackRight: letters << (sides ? QStringLiteral("Rsr") : QStringLiteral("Rs")); break;
        case kSideLeft: letters << (rear ? QStringLiteral("Ls") : QStringLiteral("Lss")); break;
        case kSideRight: letters << (rear ? QStringLiteral("Rs") : QStringLiteral("Rss")); break;
        default: return std::nullopt;
        }
    }
    return letters;
}

// The recorder's numbers of the channels: the iXML's CHANNEL_INDEX where it gives each channel
// one in rising order (a join puts tracks in the order of their numbers), else their places.
QList<int> TrackNumbers(const WaveInfo& info)
{
    QList<int> indexes = ChannelIndexes(info.chunks.ixml, info.channels);
    bool rising = !indexes.isEmpty() && indexes.back() <= kLargestTrackNumber;
    for (qsizetype i = 1; i < indexes.size(); ++i)
        rising = rising && indexes.at(i) > indexes.at(i - 1);
    if (rising)
        return indexes;
    QList<int> places;
    for (int i = 1; i <= info.channels; ++i)
        places << i;
    return places;
}

}  // namespace

MonoNaming NameMonos(const QString& fileName, const WaveInfo& info, const ConventionChoice& conventions)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString stem = dot > 0 ? fileName.left(dot) : fileName;
    const QString extension = dot > 0 ? fileName.mid(dot) : QStringLiteral(".wav");
    MonoNaming naming;
    const auto named = [&](int convention, const QString& separator, const QStringList& roles) {
        naming.convention = convention;
        for (const QString& role : roles)
            naming.monos.push_back({stem + separator + role + extension, role, 0});
        return naming;
    };
    if (info.channels == 2) {
        for (const int row : {int(kDotPair), int(kBlankPair)}) {
            const NamingConvention& pair = NamingConventions().at(size_t(row));
            if (conventions[size_t(row)])
                return named(row, pair.leftSuffix.left(1), {pair.leftSuffix.mid(1), pair.rightSuffix.mid(1)});
        }
    }
    if (conventions[kSurround]) {
        if (const std::optional<QStringList> letters = StemLetters(info.channelMask, info.channels))
            return named(kSurround, QStringLiteral("."), *letters);
    }
    for (const int row : {int(kNumberedTracks), int(kTrTracks)}) {
        if (!conventions[size_t(row)])
            continue;
        const QString marker = row == kTrTracks ? QStringLiteral("_Tr") : QStringLiteral("_");
        naming.convention = row;
        for (const int track : TrackNumbers(info))
            naming.monos.push_back({stem + marker + QString::number(track) + extension, QString::number(track), track});
        return naming;
    }
    return naming;
}

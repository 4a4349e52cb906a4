#include "pairs/InvalidReason.h"

#include "pairs/PathText.h"

namespace {

QString FormatName(std::uint16_t tag)
{
    switch (tag) {
    case kFormatPcm: return QStringLiteral("PCM");
    case kFormatFloat: return QStringLiteral("IEEE float");
    default: return QStringLiteral("format 0x%1").arg(tag, 4, 16, QChar(u'0'));
    }
}

template <typename T>
QString Differ(const char* what, T left, T right, const QString& unit = {})
{
    return QStringLiteral("%1 differ (left %2%4, right %3%4)").arg(QLatin1String(what)).arg(left).arg(right).arg(unit);
}

QString NotMono(const char* side, const WaveInfo& info)
{
    if (info.channels == 0)
        return QStringLiteral("%1 half is not a readable WAV file").arg(QLatin1String(side));
    return QStringLiteral("%1 half is not mono (%2 channels)").arg(QLatin1String(side)).arg(info.channels);
}

}  // namespace

QString DescribeInvalidRow(const PairEntry& row)
{
    if (row.m_bValid)
        return {};
    if (!row.m_bMatchesConvention)
        return QStringLiteral("name fits no naming convention (Name L.wav, Name.L.wav)");
    if (!row.m_bLeftFound && !row.m_bRightFound)
        return QStringLiteral("neither %1 nor %2 found")
            .arg(FileNameOf(row.FormedLeftPath()), FileNameOf(row.FormedRightPath()));
    if (!row.m_bLeftFound)
        return QStringLiteral("left half %1 not found").arg(FileNameOf(row.FormedLeftPath()));
    if (!row.m_bRightFound)
        return QStringLiteral("right half %1 not found").arg(FileNameOf(row.FormedRightPath()));

    const WaveInfo& left = row.m_leftInfo;
    const WaveInfo& right = row.m_rightInfo;
    switch (CheckCompatible(left, right)) {
    case Incompatibility::LeftNotMono: return NotMono("left", left);
    case Incompatibility::RightNotMono: return NotMono("right", right);
    case Incompatibility::SampleRate:
        return Differ("sample rates", left.sampleRate, right.sampleRate, QStringLiteral(" Hz"));
    case Incompatibility::BitsPerSample:
        return Differ("bits per sample", left.bitsPerSample, right.bitsPerSample);
    case Incompatibility::BlockAlign: return Differ("block aligns", left.blockAlign, right.blockAlign);
    case Incompatibility::FormatTag:
        return QStringLiteral("sample formats differ (left %1, right %2)")
            .arg(FormatName(left.effectiveTag), FormatName(right.effectiveTag));
    case Incompatibility::ZeroBlockAlign: return QStringLiteral("block align is 0");
    case Incompatibility::None: break;
    }
    return {};
}

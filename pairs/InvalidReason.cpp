#include "pairs/InvalidReason.h"

#include "pairs/PathText.h"

namespace {

template <typename T>
QString Differ(const char* what, T left, T right, const QString& unit = {})
{
    return QStringLiteral("%1 differ (left %2%4, right %3%4)").arg(QLatin1String(what)).arg(left).arg(right).arg(unit);
}

// Both spellings, when a partner exists twice ignoring case.
QString Ambiguity(const char* side, const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths)
        names << FileNameOf(path);
    return QStringLiteral("%1 half is ambiguous: both %2 exist")
        .arg(QLatin1String(side), names.join(QStringLiteral(" and ")));
}

}  // namespace

QString DescribeInvalidRow(const PairEntry& row)
{
    if (row.m_bValid)
        return {};
    if (!row.m_bMatchesConvention)
        return QStringLiteral("name fits no naming convention (Name L.wav, Name.L.wav)");
    if (row.m_arrLeftSpellings.size() > 1)
        return Ambiguity("left", row.m_arrLeftSpellings);
    if (row.m_arrRightSpellings.size() > 1)
        return Ambiguity("right", row.m_arrRightSpellings);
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
    case Incompatibility::LeftFault: return QStringLiteral("left half ") + DescribeSourceFault(left);
    case Incompatibility::RightFault: return QStringLiteral("right half ") + DescribeSourceFault(right);
    case Incompatibility::SampleRate:
        return Differ("sample rates", left.sampleRate, right.sampleRate, QStringLiteral(" Hz"));
    case Incompatibility::BitsPerSample: return Differ("bits per sample", left.bitsPerSample, right.bitsPerSample);
    case Incompatibility::FormatTag:
        return QStringLiteral("sample formats differ (left %1, right %2)")
            .arg(SampleFormatName(left.effectiveTag), SampleFormatName(right.effectiveTag));
    case Incompatibility::SampleRateTooHigh:
        return QStringLiteral("sample rate %1 Hz is too high for a WAV header").arg(left.sampleRate);
    case Incompatibility::None: break;
    }
    return {};
}

QStringList DescribeRowNotes(const PairEntry& row)
{
    QStringList notes;
    if (!row.m_bValid)
        return notes;
    if (const QString left = DescribeRecovery(row.m_leftInfo); !left.isEmpty())
        notes << QStringLiteral("left half: ") + left;
    if (const QString right = DescribeRecovery(row.m_rightInfo); !right.isEmpty())
        notes << QStringLiteral("right half: ") + right;
    return notes;
}

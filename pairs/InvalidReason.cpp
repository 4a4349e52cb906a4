#include "pairs/InvalidReason.h"

#include "pairs/PathText.h"

#include <QCoreApplication>

namespace {

// Translators see this file's texts under this name.
struct InvalidReasonText {
    Q_DECLARE_TR_FUNCTIONS(InvalidReasonText)
};

// Both spellings, when a partner exists twice ignoring case.
QString Ambiguity(const QString& message, const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths)
        names << FileNameOf(path);
    return message.arg(names.join(InvalidReasonText::tr(" and ")));
}

}  // namespace

QString DescribeInvalidRow(const PairEntry& row)
{
    if (row.m_bValid)
        return {};
    if (!row.m_bMatchesConvention)
        return InvalidReasonText::tr("name fits no naming convention (Name L.wav, Name.L.wav)");
    if (row.m_arrLeftSpellings.size() > 1)
        return Ambiguity(InvalidReasonText::tr("left half is ambiguous: both %1 exist"), row.m_arrLeftSpellings);
    if (row.m_arrRightSpellings.size() > 1)
        return Ambiguity(InvalidReasonText::tr("right half is ambiguous: both %1 exist"), row.m_arrRightSpellings);
    if (!row.m_bLeftFound && !row.m_bRightFound)
        return InvalidReasonText::tr("neither %1 nor %2 found")
            .arg(FileNameOf(row.FormedLeftPath()), FileNameOf(row.FormedRightPath()));
    if (!row.m_bLeftFound)
        return InvalidReasonText::tr("left half %1 not found").arg(FileNameOf(row.FormedLeftPath()));
    if (!row.m_bRightFound)
        return InvalidReasonText::tr("right half %1 not found").arg(FileNameOf(row.FormedRightPath()));

    const WaveInfo& left = row.m_leftInfo;
    const WaveInfo& right = row.m_rightInfo;
    switch (CheckCompatible(left, right)) {
    case Incompatibility::LeftFault: return InvalidReasonText::tr("left half %1").arg(DescribeSourceFault(left));
    case Incompatibility::RightFault: return InvalidReasonText::tr("right half %1").arg(DescribeSourceFault(right));
    case Incompatibility::SampleRate:
        return InvalidReasonText::tr("sample rates differ (left %1 Hz, right %2 Hz)")
            .arg(left.sampleRate)
            .arg(right.sampleRate);
    case Incompatibility::BitsPerSample:
        return InvalidReasonText::tr("bits per sample differ (left %1, right %2)")
            .arg(left.bitsPerSample)
            .arg(right.bitsPerSample);
    case Incompatibility::FormatTag:
        return InvalidReasonText::tr("sample formats differ (left %1, right %2)")
            .arg(SampleFormatName(left.effectiveTag), SampleFormatName(right.effectiveTag));
    case Incompatibility::SampleRateTooHigh:
        return InvalidReasonText::tr("sample rate %1 Hz is too high for a WAV header").arg(left.sampleRate);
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
        notes << InvalidReasonText::tr("left half: %1").arg(left);
    if (const QString right = DescribeRecovery(row.m_rightInfo); !right.isEmpty())
        notes << InvalidReasonText::tr("right half: %1").arg(right);
    return notes;
}

#include "pairs/InvalidReason.h"

#include "pairs/PathText.h"
#include "wave/Bext.h"
#include "wave/Ixml.h"
#include "wave/Timecode.h"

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
    for (const QString& note : DescribeReadNotes(row.m_leftInfo))
        notes << InvalidReasonText::tr("left half: %1").arg(note);
    for (const QString& note : DescribeReadNotes(row.m_rightInfo))
        notes << InvalidReasonText::tr("right half: %1").arg(note);
    // Joined all the same: both pass the rules of a pair, and the user decides.
    const std::optional<std::uint64_t> leftStart = BextTimeReference(row.m_leftInfo.chunks.bext);
    const std::optional<std::uint64_t> rightStart = BextTimeReference(row.m_rightInfo.chunks.bext);
    if (leftStart && rightStart && *leftStart != *rightStart) {
        const std::uint32_t rate = row.m_leftInfo.sampleRate;
        const QString left = FormatTimeOfDay(*leftStart, rate);
        const QString right = FormatTimeOfDay(*rightStart, rate);
        // Less than a millisecond apart, the samples say it.
        notes << (left != right ? InvalidReasonText::tr("time references differ: left %1, right %2").arg(left, right)
                                : InvalidReasonText::tr("time references differ: left sample %1, right sample %2")
                                      .arg(*leftStart)
                                      .arg(*rightStart));
    }
    return notes;
}

QString DescribeTake(const PairEntry& row)
{
    if (!row.m_bValid)
        return {};
    const QByteArray& bext = KeptChunk(row.m_leftInfo.chunks.bext, row.m_rightInfo.chunks.bext);
    const QByteArray& ixml = KeptChunk(row.m_leftInfo.chunks.ixml, row.m_rightInfo.chunks.ixml);
    const IxmlFacts facts = ReadIxmlFacts(ixml);
    QStringList parts;
    if (const std::optional<std::uint64_t> start = BextTimeReference(bext)) {
        const std::uint32_t rate = row.m_leftInfo.sampleRate;
        const QString timecode = FormatTimecode(*start, rate, facts.timecodeRate, facts.dropFrame);
        if (timecode.isEmpty())
            parts << InvalidReasonText::tr("Starts %1").arg(FormatTimeOfDay(*start, rate));
        else if (timecode.contains(u';'))
            parts << InvalidReasonText::tr("Starts %1 (%2 fps drop-frame)")
                         .arg(timecode, FramesPerSecondText(facts.timecodeRate));
        else
            parts << InvalidReasonText::tr("Starts %1 (%2 fps)").arg(timecode, FramesPerSecondText(facts.timecodeRate));
    }
    if (!facts.scene.isEmpty())
        parts << InvalidReasonText::tr("Scene %1").arg(facts.scene);
    if (!facts.take.isEmpty())
        parts << InvalidReasonText::tr("Take %1").arg(facts.take);
    return parts.join(InvalidReasonText::tr(", "));
}

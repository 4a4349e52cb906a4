/*
 * Judges whether a parsed WAV source can be used and whether two halves can be joined, and puts
 * the outcome into translated text for the user. The functions share no state: each works from a
 * WaveInfo that the reader has already filled, and none touches the file. CheckSource makes the
 * decision for a single source; DescribeSourceFault words that same decision, and CheckCompatible
 * requires it to pass for both halves before comparing them. DescribeReadNotes stands apart from
 * the faults, telling what was recovered or left out.
 */
#include "wave/WaveInfo.h"

#include "wave/Bext.h"
#include "wave/Ixml.h"

#include "platform/NumberText.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Translators see this file's texts under this name.
struct WaveInfoText {
    // Gives the free functions below a static tr() without a QObject.
    Q_DECLARE_TR_FUNCTIONS(WaveInfoText)
};

// PCM of 1 to 4 bytes whose bits fit them (20 bits in 3 bytes), or 32- and 64-bit float:
// what a 16-byte "fmt " chunk can describe to every reader.
bool IsPlainSampleSize(std::uint16_t tag, std::uint16_t bits, std::uint16_t blockAlign)
{
    // Float has to fill its container exactly, so 32 bits in 8 bytes fail.
    if (tag == kFormatFloat)
        return (bits == 32 && blockAlign == 4) || (bits == 64 && blockAlign == 8);
    // Bits round up to whole bytes: 20 gives 27 / 8 = 3, which fits 3 bytes, while 24 also gives 3
    // and so fails in a 4-byte container.
    return bits >= 1 && bits <= 32 && blockAlign == (bits + 7) / 8;
}

}  // namespace

SourceFault CheckSource(const WaveInfo& info, SourceUse use)
{
    // The reader's problem comes first, because the format fields may still be 0 then: a file that
    // is no WAV would otherwise be reported as not mono.
    switch (info.problem) {
    case ReadProblem::NotRegularFile: return SourceFault::NotRegularFile;
    case ReadProblem::CannotOpen:
    case ReadProblem::NoFormat: return SourceFault::Unreadable;
    case ReadProblem::PermissionDenied: return SourceFault::PermissionDenied;
    case ReadProblem::ReadFailed: return SourceFault::ReadFailed;
    case ReadProblem::NotWave: return SourceFault::NotWave;
    case ReadProblem::BigEndian: return SourceFault::BigEndian;
    case ReadProblem::NoAudioData: return SourceFault::NoAudioData;
    case ReadProblem::Rf64WithoutDs64: return SourceFault::Rf64WithoutDs64;
    case ReadProblem::None: break;
    }
    // Either use rejects 0 channels here or in the next check, which the remainder by channels
    // further down relies on.
    if (use == SourceUse::TakeMember && info.channels != 1)
        return SourceFault::NotMono;
    if (use == SourceUse::Split && info.channels < 2)
        return SourceFault::OneChannel;
    // The tag is still extensible only when no sub-format replaced it. Tested before the next
    // rule, which would call such a file compressed.
    if (info.effectiveTag == kFormatExtensible)
        return SourceFault::NoSubFormat;
    if (info.effectiveTag != kFormatPcm && info.effectiveTag != kFormatFloat)
        return SourceFault::Compressed;
    if (info.sampleRate == 0)
        return SourceFault::ZeroSampleRate;
    // A frame that its channels do not share evenly holds no plain samples.
    if (info.blockAlign % info.channels != 0
        || !IsPlainSampleSize(info.effectiveTag, info.bitsPerSample, SampleWidthOf(info)))
        return SourceFault::SampleSize;
    return SourceFault::None;
}

std::uint16_t SampleWidthOf(const WaveInfo& info)
{
    // A 6-byte frame of 2 channels gives 3. Without channels the whole frame counts as one sample,
    // which avoids a division by zero.
    return info.channels > 0 ? std::uint16_t(info.blockAlign / info.channels) : info.blockAlign;
}

std::uint16_t ValidBitsOf(const WaveInfo& info)
{
    // In bits: a 4-byte sample gives 32, so a stated 24 is returned below.
    const auto container = std::uint16_t(8 * SampleWidthOf(info));
    // A stated count beyond the container contradicts it: the container holds.
    if (info.validBits > 0 && info.validBits < container)
        return info.validBits;
    // With no usable stated count, the basic field decides, capped at the container: 20 bits in 3
    // bytes stay 20.
    return info.bitsPerSample < container ? info.bitsPerSample : container;
}

QString SampleFormatName(std::uint16_t tag)
{
    switch (tag) {
    case kFormatPcm: return QStringLiteral("PCM");
    case kFormatFloat: return WaveInfoText::tr("IEEE float");
    // Four hexadecimal digits, padded with zeros: tag 17 becomes 0x0011.
    default: return WaveInfoText::tr("format 0x%1").arg(tag, 4, 16, QChar(u'0'));
    }
}

QString DescribeSourceFault(const WaveInfo& info, SourceUse use)
{
    // Runs the check again, so use must be the one the caller judged the source by, or the text
    // may name another fault.
    switch (CheckSource(info, use)) {
    case SourceFault::NotRegularFile: return WaveInfoText::tr("is not a regular file");
    case SourceFault::Unreadable: return WaveInfoText::tr("is not a readable WAV file");
    case SourceFault::PermissionDenied: return WaveInfoText::tr("cannot be read: permission denied");
    case SourceFault::ReadFailed: return WaveInfoText::tr("cannot be read: %1").arg(info.readError);
    case SourceFault::NotWave: return WaveInfoText::tr("is not a WAV file");
    case SourceFault::BigEndian: return WaveInfoText::tr("is a big-endian (RIFX) WAV file, which cannot be joined");
    case SourceFault::NoAudioData: return WaveInfoText::tr("has no audio data");
    case SourceFault::Rf64WithoutDs64: return WaveInfoText::tr("is RF64 without a usable ds64 chunk");
    case SourceFault::NotMono: return WaveInfoText::tr("is not mono (%1 channels)").arg(info.channels);
    case SourceFault::OneChannel: return WaveInfoText::tr("has one channel: there is nothing to split");
    case SourceFault::NoSubFormat: return WaveInfoText::tr("is extensible without a known sub-format");
    case SourceFault::Compressed:
        return WaveInfoText::tr("is in compressed %1").arg(SampleFormatName(info.effectiveTag));
    case SourceFault::ZeroSampleRate: return WaveInfoText::tr("has sample rate 0");
    case SourceFault::SampleSize:
        return WaveInfoText::tr("has %1-bit %2 samples in %3-byte frames")
            .arg(info.bitsPerSample)
            .arg(SampleFormatName(info.effectiveTag))
            .arg(info.blockAlign);
    case SourceFault::None: break;
    }
    return {};
}

QString DurationText(std::uint64_t bytes, const WaveInfo& info)
{
    // Block align and rate count as at least 1, so unread facts cannot divide by zero. 192,000
    // bytes in 2-byte frames at 48,000 Hz are 96,000 frames, or 2.00 s.
    const double frames = double(bytes) / double(std::max<std::uint16_t>(info.blockAlign, 1));
    return WaveInfoText::tr("%1 s").arg(frames / double(std::max<std::uint32_t>(info.sampleRate, 1)), 0, 'f', 2);
}

QStringList DescribeReadNotes(const WaveInfo& info)
{
    QStringList notes;
    if (info.dataSizeMissing)
        notes << WaveInfoText::tr("data size missing in its header, %1 bytes recovered")
                     .arg(FormatNumber(std::int64_t(info.dataSize)));
    if (info.dataSizeClaimed > 0) {
        QString claimed = DurationText(info.dataSizeClaimed, info);
        QString held = DurationText(info.dataSize, info);
        // A few samples short, the byte counts say it.
        if (claimed == held) {
            // Two decimals hide small gaps: at 48,000 Hz a hundredth of a second is 480 frames.
            claimed = WaveInfoText::tr("%1 bytes").arg(FormatNumber(std::int64_t(info.dataSizeClaimed)));
            held = WaveInfoText::tr("%1 bytes").arg(FormatNumber(std::int64_t(info.dataSize)));
        }
        notes << WaveInfoText::tr("data chunk claims %1, the file holds %2").arg(claimed, held);
    }
    for (const SkippedChunk& chunk : info.chunks.skipped) {
        const QString id = QString::fromLatin1(chunk.id).trimmed();
        const QString size = FormatNumber(std::int64_t(chunk.size));
        // There is no default, so a new reason needs its own case or its chunk goes unmentioned.
        switch (chunk.reason) {
        case SkippedChunk::Reason::TooLarge:
            notes << WaveInfoText::tr("its %1 chunk of %2 bytes is too large to keep").arg(id, size);
            break;
        case SkippedChunk::Reason::Truncated:
            notes << WaveInfoText::tr("its %1 chunk of %2 bytes is cut short by the end of the file, and not kept")
                         .arg(id, size);
            break;
        case SkippedChunk::Reason::TooShort:
            notes << WaveInfoText::tr("its %1 chunk of %2 bytes is too short to be one, and not kept").arg(id, size);
            break;
        }
    }
    // Any excess other than TooDeep is worded as one of attributes, so a further kind needs its
    // own text.
    if (info.chunks.ixmlExcess != IxmlExcess::None) {
        const QString beyond =
            info.chunks.ixmlExcess == IxmlExcess::TooDeep
                ? WaveInfoText::tr("is nested more than %1 levels deep").arg(kDeepestIxml)
                : WaveInfoText::tr("has an element of more than %1 attributes").arg(kMostIxmlAttributes);
        notes << WaveInfoText::tr(
                     "its iXML chunk %1: nothing in it is read, and an output that keeps it keeps it as it "
                     "stands")
                     .arg(beyond);
    }
    return notes;
}

Incompatibility CheckCompatible(const WaveInfo& left, const WaveInfo& right)
{
    // The default use demands mono, so from here on blockAlign is the width of one sample.
    if (CheckSource(left) != SourceFault::None)
        return Incompatibility::LeftFault;
    if (CheckSource(right) != SourceFault::None)
        return Incompatibility::RightFault;
    if (left.sampleRate != right.sampleRate)
        return Incompatibility::SampleRate;
    // Only the container's bits must match. Valid bits may differ, as StereoHeader states the
    // larger count.
    if (left.bitsPerSample != right.bitsPerSample)
        return Incompatibility::BitsPerSample;
    // Equal widths of PCM and float data would make one channel noise.
    if (left.effectiveTag != right.effectiveTag)
        return Incompatibility::FormatTag;
    // Computed in 64 bits, since the product could wrap in 32. With 4-byte samples, 536,870,911 Hz
    // gives 4,294,967,288 and passes; one more hertz does not.
    if (std::uint64_t(left.sampleRate) * 2 * left.blockAlign > 0xFFFFFFFF)
        return Incompatibility::SampleRateTooHigh;
    const std::optional<std::uint64_t> leftStart = BextTimeReference(left.chunks.bext);
    const std::optional<std::uint64_t> rightStart = BextTimeReference(right.chunks.bext);
    // A half without a time reference contradicts nothing, so the pair passes.
    if (leftStart && rightStart && *leftStart != *rightStart)
        return Incompatibility::TimeReference;
    return Incompatibility::None;
}

#include "wave/WaveInfo.h"

#include "platform/NumberText.h"

namespace {

// PCM of 1 to 4 bytes whose bits fit them (20 bits in 3 bytes), or 32- and 64-bit float:
// what a 16-byte "fmt " chunk can describe to every reader.
bool IsPlainSampleSize(std::uint16_t tag, std::uint16_t bits, std::uint16_t blockAlign)
{
    if (tag == kFormatFloat)
        return (bits == 32 && blockAlign == 4) || (bits == 64 && blockAlign == 8);
    return bits >= 1 && bits <= 32 && blockAlign == (bits + 7) / 8;
}

}  // namespace

SourceFault CheckSource(const WaveInfo& info)
{
    switch (info.problem) {
    case ReadProblem::NotRegularFile: return SourceFault::NotRegularFile;
    case ReadProblem::CannotOpen:
    case ReadProblem::NoFormat: return SourceFault::Unreadable;
    case ReadProblem::PermissionDenied: return SourceFault::PermissionDenied;
    case ReadProblem::NotWave: return SourceFault::NotWave;
    case ReadProblem::BigEndian: return SourceFault::BigEndian;
    case ReadProblem::NoAudioData: return SourceFault::NoAudioData;
    case ReadProblem::Rf64WithoutDs64: return SourceFault::Rf64WithoutDs64;
    case ReadProblem::None: break;
    }
    if (info.channels != 1)
        return SourceFault::NotMono;
    if (info.effectiveTag == kFormatExtensible)
        return SourceFault::NoSubFormat;
    if (info.effectiveTag != kFormatPcm && info.effectiveTag != kFormatFloat)
        return SourceFault::Compressed;
    if (info.sampleRate == 0)
        return SourceFault::ZeroSampleRate;
    if (!IsPlainSampleSize(info.effectiveTag, info.bitsPerSample, info.blockAlign))
        return SourceFault::SampleSize;
    return SourceFault::None;
}

QString SampleFormatName(std::uint16_t tag)
{
    switch (tag) {
    case kFormatPcm: return QStringLiteral("PCM");
    case kFormatFloat: return QStringLiteral("IEEE float");
    default: return QStringLiteral("format 0x%1").arg(tag, 4, 16, QChar(u'0'));
    }
}

QString DescribeSourceFault(const WaveInfo& info)
{
    switch (CheckSource(info)) {
    case SourceFault::NotRegularFile: return QStringLiteral("is not a regular file");
    case SourceFault::Unreadable: return QStringLiteral("is not a readable WAV file");
    case SourceFault::PermissionDenied: return QStringLiteral("cannot be read: permission denied");
    case SourceFault::NotWave: return QStringLiteral("is not a WAV file");
    case SourceFault::BigEndian: return QStringLiteral("is a big-endian (RIFX) WAV file, which cannot be joined");
    case SourceFault::NoAudioData: return QStringLiteral("has no audio data");
    case SourceFault::Rf64WithoutDs64: return QStringLiteral("is RF64 without a usable ds64 chunk");
    case SourceFault::NotMono: return QStringLiteral("is not mono (%1 channels)").arg(info.channels);
    case SourceFault::NoSubFormat: return QStringLiteral("is extensible without a known sub-format");
    case SourceFault::Compressed: return QStringLiteral("is in compressed ") + SampleFormatName(info.effectiveTag);
    case SourceFault::ZeroSampleRate: return QStringLiteral("has sample rate 0");
    case SourceFault::SampleSize:
        return QStringLiteral("has %1-bit %2 samples in %3-byte frames")
            .arg(info.bitsPerSample)
            .arg(SampleFormatName(info.effectiveTag))
            .arg(info.blockAlign);
    case SourceFault::None: break;
    }
    return {};
}

QString DescribeRecovery(const WaveInfo& info)
{
    if (!info.dataSizeMissing)
        return {};
    return QStringLiteral("data size missing in its header, %1 bytes recovered")
        .arg(FormatNumber(std::int64_t(info.dataSize)));
}

Incompatibility CheckCompatible(const WaveInfo& left, const WaveInfo& right)
{
    if (CheckSource(left) != SourceFault::None)
        return Incompatibility::LeftFault;
    if (CheckSource(right) != SourceFault::None)
        return Incompatibility::RightFault;
    if (left.sampleRate != right.sampleRate)
        return Incompatibility::SampleRate;
    if (left.bitsPerSample != right.bitsPerSample)
        return Incompatibility::BitsPerSample;
    // Equal widths of PCM and float data would make one channel noise.
    if (left.effectiveTag != right.effectiveTag)
        return Incompatibility::FormatTag;
    if (std::uint64_t(left.sampleRate) * 2 * left.blockAlign > 0xFFFFFFFF)
        return Incompatibility::SampleRateTooHigh;
    return Incompatibility::None;
}

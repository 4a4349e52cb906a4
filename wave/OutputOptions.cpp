/*
 * Restates the sources' facts for the output: where floatToPcm24 is set, float sources take the
 * format and sizes of 3-byte PCM.
 */
#include "wave/OutputOptions.h"

namespace {

constexpr std::uint16_t kPcm24Bytes = 3;

}  // namespace

bool HasFloatSamples(const WaveInfo& source)
{
    return source.effectiveTag == kFormatFloat;
}

bool ConvertsToPcm24(const WaveInfo& source, const OutputOptions& options)
{
    return options.floatToPcm24 && HasFloatSamples(source);
}

std::vector<WaveInfo> AsWritten(std::vector<WaveInfo> sources, const OutputOptions& options)
{
    for (WaveInfo& source : sources) {
        if (!ConvertsToPcm24(source, options) || source.blockAlign == 0)
            continue;
        // Counted before blockAlign changes: 4000 bytes in frames of 4 are 1000 frames, so 3000
        // bytes as written; an incomplete last frame is dropped.
        const std::uint64_t frames = source.dataSize / source.blockAlign;
        source.formatTag = kFormatPcm;
        source.effectiveTag = kFormatPcm;
        source.bitsPerSample = 8 * kPcm24Bytes;
        source.validBits = 0;
        source.blockAlign = kPcm24Bytes;
        source.byteRate = source.sampleRate * kPcm24Bytes;
        source.dataSize = frames * kPcm24Bytes;
    }
    return sources;
}

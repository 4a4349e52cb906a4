#include "wave/WaveInfo.h"

Incompatibility CheckCompatible(const WaveInfo& left, const WaveInfo& right)
{
    if (left.channels != 1)
        return Incompatibility::LeftNotMono;
    if (right.channels != 1)
        return Incompatibility::RightNotMono;
    if (left.sampleRate != right.sampleRate)
        return Incompatibility::SampleRate;
    if (left.bitsPerSample != right.bitsPerSample)
        return Incompatibility::BitsPerSample;
    if (left.blockAlign != right.blockAlign)
        return Incompatibility::BlockAlign;
    // Equal widths of PCM and float data would make one channel noise.
    if (left.effectiveTag != right.effectiveTag)
        return Incompatibility::FormatTag;
    // A frame of no bytes would never advance the writer.
    if (left.blockAlign == 0)
        return Incompatibility::ZeroBlockAlign;
    return Incompatibility::None;
}

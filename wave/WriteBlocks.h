#pragma once

// What the writers of joined and split files share: block buffers, the conversion of samples,
// and how a failed output is told.

#include "platform/OutputFile.h"
#include "wave/Pcm24Conversion.h"

#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <vector>

// Block sizes are multiples of every plain sample width (1, 2, 3, 4 and 8 bytes); the
// smaller one is the fall-back when memory is short.
inline constexpr qint64 kBlockSize = 614400;
inline constexpr qint64 kSmallBlockSize = 20232;
// Room past the end of each buffer for the eight-byte moves of odd sample sizes.
inline constexpr qint64 kSlack = 8;

// Rounds down so that no frame straddles two blocks, keeping at least one frame.
qint64 WholeFrames(qint64 size, qint64 frameSize);

// Buffers without their contents cleared: every byte is written before it is read, but for
// the slack, which is cleared once.
std::unique_ptr<char[]> NewBuffer(qint64 size);

// "Couldn't write <path> - <the system's reason>".
void ReportWriteFailure(const QString& outputPath, const platform::OutputFile& output);

// A folder that refuses one new file refuses the next one too.
bool RefusedByFolder(int error);

// How each channel's block becomes the output's samples: copied as they are, or converted from
// float to 24-bit PCM in place, one converter per channel so that each has its own dither.
struct SampleStep {
    qint64 sourceWidth = 0;                  // bytes of one source sample
    qint64 outputWidth = 0;                  // bytes of it in the output
    std::vector<Pcm24Converter> converters;  // one per channel; none when the samples are copied
    std::uint64_t clipped = 0;               // samples beyond full scale so far
};

// Converts each channel's block of samples in place, their first samples the first-th of their
// channels; the later half of the channels on a thread of their own where the blocks are large.
void ConvertBlocks(SampleStep& step, const std::vector<char*>& blocks, qint64 samples, std::uint64_t first);

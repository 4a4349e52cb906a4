#pragma once

#include "platform/SourceFile.h"

#include <cstdint>

inline constexpr qint64 kFirstChunkOffset = 12;  // after "RIFF", its size and "WAVE"
inline constexpr qint64 kChunkHeaderSize = 8;
inline constexpr std::uint32_t kStreamingDataSize = 0xFFFFFFFF;

// Walks the RIFF chunks from start and returns the offset of the first chunk whose ID
// is id (four characters), or 0 when there is none.
qint64 FindChunk(platform::SourceFile& file, qint64 start, const char* id);

// Where the chunk after one at offset with the given body size starts.
qint64 NextChunkOffset(platform::SourceFile& file, qint64 offset, std::uint32_t bodySize);

// The format tag that the samples really have: extensible headers keep it in their sub-format.
std::uint16_t EffectiveFormatTag(const unsigned char* fmtBody, std::uint32_t bodySize);

// The bytes of sample data that a "data" chunk at dataOffset really holds.
std::uint64_t DataBytesHeld(std::uint32_t sizeField, std::uint64_t dataOffset,
                            std::uint64_t fileLength, std::uint16_t blockAlign);

#pragma once

#include "platform/SourceFile.h"
#include "wave/WaveInfo.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

inline constexpr qint64 kFirstChunkOffset = 12;  // after "RIFF", its size and "WAVE"
inline constexpr qint64 kChunkHeaderSize = 8;
inline constexpr std::uint32_t kSizeNotStated = 0xFFFFFFFF;

// The 64-bit sizes that an RF64 (or BW64) file keeps in its "ds64" chunk, standing in for
// 32-bit size fields that read 0xFFFFFFFF.
struct Rf64Sizes {
    struct Entry {
        char id[4];
        std::uint64_t size;
    };
    bool isRf64 = false;  // the file begins with "RF64" or "BW64"
    bool usable = false;  // and its "ds64" chunk was read
    std::uint64_t dataSize = 0;
    std::vector<Entry> table;  // the sizes of other chunks over 4 GiB

    // The real size of a chunk whose size field reads 0xFFFFFFFF.
    std::optional<std::uint64_t> SizeOf(const unsigned char* id) const;
};

// What the first 12 bytes say against reading the file as a WAV file; None when they are
// "RIFF", "RF64" or "BW64", a size, and "WAVE".
ReadProblem CheckForm(platform::SourceFile& file);

// Whether a real chunk header stands at offset: four printable characters and a body that
// fits in the file. A "data" chunk may run past the end of a truncated file.
bool IsChunkHeaderAt(platform::SourceFile& file, qint64 offset, const Rf64Sizes& sizes);

// Reads the form of the file and, for RF64 and BW64, its "ds64" chunk.
Rf64Sizes ReadRf64Sizes(platform::SourceFile& file);

// Called with each chunk's header (its id, and its size field when the file holds one), its
// offset and its body size when known; returns whether the walk goes on.
using ChunkVisitor = std::function<bool(const unsigned char* header, qint64 offset, std::optional<std::uint64_t> size)>;

// Visits the chunks from start in the order of the file, until visit says stop or the walk
// can go no further (an unknown size, a chunk that cannot be one).
void WalkChunks(platform::SourceFile& file, qint64 start, const Rf64Sizes& sizes, const ChunkVisitor& visit);

// Walks the chunks from start and returns the offset of the first chunk whose ID is id
// (four characters), or 0 when there is none.
qint64 FindChunk(platform::SourceFile& file, qint64 start, const char* id, const Rf64Sizes& sizes = {});

// The body size of a chunk with this 8-byte header; nothing when an RF64 size is unknown.
std::optional<std::uint64_t> ChunkBodySize(const unsigned char* header, const Rf64Sizes& sizes);

// The format tag that the samples really have: extensible headers keep it in their sub-format.
std::uint16_t EffectiveFormatTag(const unsigned char* fmtBody, std::uint32_t bodySize);

// The bytes of sample data that a "data" chunk at dataOffset really holds; a stated size
// of nothing means "up to the end of the file".
std::uint64_t DataBytesHeld(std::optional<std::uint64_t> stated, std::uint64_t dataOffset, std::uint64_t fileLength,
                            std::uint16_t blockAlign);

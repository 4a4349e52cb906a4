#include "wave/RiffChunks.h"

#include "wave/LittleEndian.h"
#include "wave/WaveInfo.h"

#include <cstring>

namespace {

bool LooksLikeChunkId(platform::SourceFile& file, qint64 offset)
{
    unsigned char id[4];
    file.Seek(offset);
    if (file.Read(id, 4) != 4)
        return false;
    for (unsigned char c : id) {
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return true;
}

}  // namespace

qint64 NextChunkOffset(platform::SourceFile& file, qint64 offset, std::uint32_t bodySize)
{
    const qint64 unpadded = offset + kChunkHeaderSize + qint64(bodySize);
    if (bodySize % 2 == 0)
        return unpadded;
    // Odd-sized chunks carry a pad byte, but some writers leave it out.
    const qint64 padded = unpadded + 1;
    if (!LooksLikeChunkId(file, padded) && LooksLikeChunkId(file, unpadded))
        return unpadded;
    return padded;
}

qint64 FindChunk(platform::SourceFile& file, qint64 start, const char* id)
{
    const qint64 length = file.Length();
    qint64 offset = start;
    while (offset + 4 <= length) {
        unsigned char header[kChunkHeaderSize];
        file.Seek(offset);
        const qint64 got = file.Read(header, kChunkHeaderSize);
        if (got < 4)
            return 0;
        if (std::memcmp(header, id, 4) == 0)
            return offset;
        if (got < kChunkHeaderSize)
            return 0;
        offset = NextChunkOffset(file, offset, ReadLE32(header + 4));
    }
    return 0;
}

std::uint16_t EffectiveFormatTag(const unsigned char* fmtBody, std::uint32_t bodySize)
{
    const std::uint16_t tag = ReadLE16(fmtBody);
    // WAVE_FORMAT_EXTENSIBLE: the real tag is the first two bytes of the sub-format GUID.
    constexpr std::uint32_t kSubFormatOffset = 24;
    if (tag == kFormatExtensible && bodySize >= kSubFormatOffset + 16)
        return ReadLE16(fmtBody + kSubFormatOffset);
    return tag;
}

std::uint64_t DataBytesHeld(std::uint32_t sizeField, std::uint64_t dataOffset,
                            std::uint64_t fileLength, std::uint16_t blockAlign)
{
    const std::uint64_t inFile = fileLength > dataOffset ? fileLength - dataOffset : 0;
    // Streaming writers leave the placeholder when they never come back to fix the size.
    std::uint64_t size = sizeField == kStreamingDataSize ? inFile : sizeField;
    // An interrupted recording states more than it holds.
    if (size > inFile)
        size = inFile;
    if (blockAlign > 0)
        size -= size % blockAlign;
    return size;
}

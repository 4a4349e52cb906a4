#include "wave/RiffChunks.h"

#include "wave/LittleEndian.h"

#include <cstring>

namespace {

constexpr qint64 kWalkEnds = -1;

bool IsPrintableId(const unsigned char* id)
{
    for (int i = 0; i < 4; ++i) {
        if (id[i] < 0x20 || id[i] > 0x7E)
            return false;
    }
    return true;
}

// Where the chunk after one at offset with the given body size starts, or kWalkEnds.
qint64 NextChunkOffset(platform::SourceFile& file, qint64 offset, std::uint64_t bodySize, const Rf64Sizes& sizes)
{
    // Beyond any file: the walk ends, and the sums below cannot overflow.
    if (bodySize > std::uint64_t(file.Length()))
        return kWalkEnds;
    const qint64 unpadded = offset + kChunkHeaderSize + qint64(bodySize);
    if (bodySize % 2 == 0)
        return unpadded;
    // Odd-sized chunks carry a pad byte, but some writers leave it out.
    const qint64 padded = unpadded + 1;
    if (IsChunkHeaderAt(file, padded, sizes))
        return padded;
    if (IsChunkHeaderAt(file, unpadded, sizes))
        return unpadded;
    return kWalkEnds;
}

}  // namespace

bool IsChunkHeaderAt(platform::SourceFile& file, qint64 offset, const Rf64Sizes& sizes)
{
    unsigned char header[kChunkHeaderSize];
    file.Seek(offset);
    if (file.Read(header, kChunkHeaderSize) != kChunkHeaderSize || !IsPrintableId(header))
        return false;
    if (std::memcmp(header, "data", 4) == 0)
        return true;
    const std::optional<std::uint64_t> size = ChunkBodySize(header, sizes);
    return size && *size <= std::uint64_t(file.Length() - offset - kChunkHeaderSize);
}

ReadProblem CheckForm(platform::SourceFile& file)
{
    unsigned char form[kFirstChunkOffset];
    file.Seek(0);
    if (file.Read(form, kFirstChunkOffset) != kFirstChunkOffset)
        return ReadProblem::NotWave;
    // The big-endian sibling of RIFF: every size and sample would be read backwards.
    if (std::memcmp(form, "RIFX", 4) == 0)
        return ReadProblem::BigEndian;
    const bool riff =
        std::memcmp(form, "RIFF", 4) == 0 || std::memcmp(form, "RF64", 4) == 0 || std::memcmp(form, "BW64", 4) == 0;
    if (!riff || std::memcmp(form + 8, "WAVE", 4) != 0)
        return ReadProblem::NotWave;
    return ReadProblem::None;
}

std::optional<std::uint64_t> Rf64Sizes::SizeOf(const unsigned char* id) const
{
    if (!usable)
        return std::nullopt;
    if (std::memcmp(id, "data", 4) == 0)
        return dataSize;
    for (const Entry& entry : table) {
        if (std::memcmp(entry.id, id, 4) == 0)
            return entry.size;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> ChunkBodySize(const unsigned char* header, const Rf64Sizes& sizes)
{
    const std::uint32_t field = ReadLE32(header + 4);
    // RF64 keeps sizes over 4 GiB in "ds64" and leaves this placeholder in the chunk.
    if (field == kSizeNotStated && sizes.isRf64)
        return sizes.SizeOf(header);
    return field;
}

Rf64Sizes ReadRf64Sizes(platform::SourceFile& file)
{
    Rf64Sizes sizes;
    unsigned char form[4];
    file.Seek(0);
    if (file.Read(form, 4) != 4 || (std::memcmp(form, "RF64", 4) != 0 && std::memcmp(form, "BW64", 4) != 0))
        return sizes;
    sizes.isRf64 = true;
    const qint64 offset = FindChunk(file, kFirstChunkOffset, "ds64");
    if (offset == 0)
        return sizes;
    // RIFF size, data size and sample count, then the table of other chunks' sizes.
    constexpr std::uint32_t kFixedPart = 24;
    constexpr std::uint32_t kTableEntrySize = 12;
    unsigned char header[kChunkHeaderSize + kFixedPart + 4] = {};
    file.Seek(offset);
    const qint64 got = file.Read(header, sizeof header);
    const std::uint32_t bodySize = ReadLE32(header + 4);
    if (got < qint64(kChunkHeaderSize + kFixedPart) || bodySize < kFixedPart)
        return sizes;
    const unsigned char* body = header + kChunkHeaderSize;
    sizes.dataSize = ReadLE64(body + 8);
    sizes.usable = true;
    if (got < qint64(sizeof header) || bodySize < kFixedPart + 4)
        return sizes;
    // Only the entries that the chunk really holds.
    const std::uint32_t entries = std::min(ReadLE32(body + kFixedPart), (bodySize - kFixedPart - 4) / kTableEntrySize);
    for (std::uint32_t i = 0; i < entries; ++i) {
        unsigned char entry[kTableEntrySize];
        if (file.Read(entry, kTableEntrySize) != kTableEntrySize)
            break;
        Rf64Sizes::Entry known{};
        std::memcpy(known.id, entry, 4);
        known.size = ReadLE64(entry + 4);
        sizes.table.push_back(known);
    }
    return sizes;
}

void WalkChunks(platform::SourceFile& file, qint64 start, const Rf64Sizes& sizes, const ChunkVisitor& visit)
{
    const qint64 length = file.Length();
    qint64 offset = start;
    while (offset >= 0 && offset + 4 <= length) {
        unsigned char header[kChunkHeaderSize];
        file.Seek(offset);
        const qint64 got = file.Read(header, kChunkHeaderSize);
        if (got < 4)
            return;
        // A header cut short by the end of the file still has its id.
        const std::optional<std::uint64_t> size = got < kChunkHeaderSize ? std::nullopt : ChunkBodySize(header, sizes);
        if (!visit(header, offset, size) || !size)
            return;
        offset = NextChunkOffset(file, offset, *size, sizes);
    }
}

qint64 FindChunk(platform::SourceFile& file, qint64 start, const char* id, const Rf64Sizes& sizes)
{
    qint64 found = 0;
    WalkChunks(file, start, sizes, [&](const unsigned char* header, qint64 offset, std::optional<std::uint64_t>) {
        if (std::memcmp(header, id, 4) != 0)
            return true;
        found = offset;
        return false;
    });
    return found;
}

std::uint16_t EffectiveFormatTag(const unsigned char* fmtBody, std::uint32_t bodySize)
{
    const std::uint16_t tag = ReadLE16(fmtBody);
    if (tag != kFormatExtensible)
        return tag;
    // WAVE_FORMAT_EXTENSIBLE: the real tag opens the sub-format GUID, whose other bytes
    // are those of every standard format; anything else names no tag we know.
    constexpr std::uint32_t kSubFormatOffset = 24;
    static const unsigned char kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    if (bodySize < kSubFormatOffset + 16 || std::memcmp(fmtBody + kSubFormatOffset + 2, kGuidTail, 14) != 0)
        return tag;
    return ReadLE16(fmtBody + kSubFormatOffset);
}

std::uint64_t DataBytesHeld(std::optional<std::uint64_t> stated, std::uint64_t dataOffset, std::uint64_t fileLength,
                            std::uint16_t blockAlign)
{
    const std::uint64_t inFile = fileLength > dataOffset ? fileLength - dataOffset : 0;
    // An interrupted recording states more than it holds.
    std::uint64_t size = stated && *stated < inFile ? *stated : inFile;
    if (blockAlign > 0)
        size -= size % blockAlign;
    return size;
}

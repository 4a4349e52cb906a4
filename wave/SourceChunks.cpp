#include "wave/SourceChunks.h"

#include "wave/Ixml.h"
#include "wave/RiffChunks.h"

#include <cstring>

namespace {

bool IdIs(const unsigned char* header, const char* id)
{
    return std::memcmp(header, id, 4) == 0;
}

// Where a kept chunk's body goes; nullptr for a chunk that is not kept, or whose kind was
// already found.
QByteArray* SlotFor(SourceChunks& chunks, const unsigned char* header, platform::SourceFile& file, qint64 offset)
{
    QByteArray* slot = nullptr;
    if (IdIs(header, "bext"))
        slot = &chunks.bext;
    else if (IdIs(header, "iXML"))
        slot = &chunks.ixml;
    else if (IdIs(header, "cue "))
        slot = &chunks.cue;
    else if (IdIs(header, "_PMX"))
        slot = &chunks.xmp;
    else if (IdIs(header, "LIST")) {
        // A list's type opens its body: INFO holds the file's tags, adtl the cue points' labels.
        char type[4];
        file.Seek(offset + kChunkHeaderSize);
        if (file.Read(type, 4) != 4)
            return nullptr;
        if (std::memcmp(type, "INFO", 4) == 0)
            slot = &chunks.info;
        else if (std::memcmp(type, "adtl", 4) == 0)
            slot = &chunks.adtl;
    }
    return slot && slot->isEmpty() ? slot : nullptr;
}

}  // namespace

SourceChunks ReadSourceChunks(platform::SourceFile& file, const Rf64Sizes& sizes)
{
    SourceChunks chunks;
    WalkChunks(file, kFirstChunkOffset, sizes,
               [&](const unsigned char* header, qint64 offset, std::optional<std::uint64_t> size) {
                   // A size of 0 is also what a recorder that lost power leaves: the audio runs to
                   // the end, and what follows the header is samples, not chunks.
                   if (IdIs(header, "data"))
                       return size.value_or(0) > 0;
                   QByteArray* slot = size ? SlotFor(chunks, header, file, offset) : nullptr;
                   if (!slot)
                       return true;
                   const QByteArray id(reinterpret_cast<const char*>(header), 4);
                   if (*size > kLargestKeptChunk) {
                       chunks.skipped.append({id, *size, SkippedChunk::Reason::TooLarge});
                       return true;
                   }
                   QByteArray body(qsizetype(*size), '\0');
                   file.Seek(offset + kChunkHeaderSize);
                   // A chunk that the end of the file cuts short is not carried over half.
                   if (file.Read(body.data(), body.size()) != body.size()) {
                       chunks.skipped.append({id, *size, SkippedChunk::Reason::Truncated});
                       return false;
                   }
                   // A "bext" shorter than its fixed fields cannot say what they hold.
                   if (slot == &chunks.bext && body.size() < kBextFixedSize) {
                       chunks.skipped.append({id, *size, SkippedChunk::Reason::TooShort});
                       return true;
                   }
                   *slot = body;
                   if (slot == &chunks.ixml)
                       chunks.ixmlExcess = IxmlExcessOf(body);
                   return true;
               });
    return chunks;
}

#include "wave/OutputHeader.h"

#include "wave/Bext.h"
#include "wave/Ixml.h"
#include "wave/LittleEndian.h"
#include "wave/RiffChunks.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kPlainFormatSize = 16;
constexpr std::uint32_t kDs64BodySize = 28;

// The sub-format GUID of an extensible header: the format's tag, then the bytes every
// standard format shares.
QByteArray SubFormatGuid(std::uint16_t tag)
{
    static constexpr unsigned char kSharedBytes[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    unsigned char guid[16];
    PutLE16(guid, tag);
    std::copy_n(kSharedBytes, sizeof kSharedBytes, guid + 2);
    return QByteArray(reinterpret_cast<const char*>(guid), sizeof guid);
}

// A chunk's four-letter id, without the text's terminating zero.
unsigned char* PutChunkId(unsigned char* p, const char (&id)[5])
{
    return std::copy_n(reinterpret_cast<const unsigned char*>(id), 4, p);
}

void AppendChunkHeader(QByteArray& out, const char (&id)[5], std::uint32_t size)
{
    unsigned char header[kChunkHeaderSize];
    PutLE32(PutChunkId(header, id), size);
    out.append(reinterpret_cast<const char*>(header), kChunkHeaderSize);
}

// An odd-sized body is followed by a pad byte that its size does not count.
void AppendChunk(QByteArray& out, const char (&id)[5], const QByteArray& body)
{
    AppendChunkHeader(out, id, std::uint32_t(body.size()));
    out += body;
    if (body.size() % 2 != 0)
        out += '\0';
}

// A text chunk of odd size gets a closing zero inside it, so that no reader must skip a pad
// byte: libsndfile's RF64 reader does not.
QByteArray EvenText(QByteArray text)
{
    if (text.size() % 2 != 0)
        text += '\0';
    return text;
}

// The fields every "fmt " chunk opens with, for channels of the first source's samples.
QByteArray BasicFormat(const WaveInfo& first, std::uint16_t channels, std::uint16_t tag)
{
    QByteArray body(kPlainFormatSize, '\0');
    const auto blockAlign = std::uint16_t(channels * first.blockAlign);
    unsigned char* p = reinterpret_cast<unsigned char*>(body.data());
    p = PutLE16(p, tag);
    p = PutLE16(p, channels);
    p = PutLE32(p, first.sampleRate);
    p = PutLE32(p, first.sampleRate * std::uint32_t(blockAlign));
    p = PutLE16(p, blockAlign);
    // 20 bits in 3 bytes are stated as their container, which every reader takes.
    PutLE16(p, std::uint16_t(8 * first.blockAlign));
    return body;
}

// Extensible: the container, then the bits that carry sound, the speaker positions and the
// samples' real format.
QByteArray ExtensibleFormat(const WaveInfo& first, std::uint16_t channels, std::uint16_t validBits,
                            std::uint32_t channelMask)
{
    QByteArray body = BasicFormat(first, channels, kFormatExtensible);
    unsigned char extension[8];
    unsigned char* p = PutLE16(extension, 22);
    p = PutLE16(p, validBits);
    PutLE32(p, channelMask);
    body.append(reinterpret_cast<const char*>(extension), sizeof extension);
    return body + SubFormatGuid(first.effectiveTag);
}

QList<QByteArray> ChunksOfKind(const std::vector<WaveInfo>& sources, QByteArray SourceChunks::*kind)
{
    QList<QByteArray> bodies;
    for (const WaveInfo& source : sources)
        bodies << source.chunks.*kind;
    return bodies;
}

// What an output's samples are: the first source's, in as many channels.
struct SampleShape {
    const WaveInfo& first;
    std::uint16_t channels = 0;
    std::uint16_t validBits = 0;
    std::uint32_t channelMask = 0;
};

// The metadata chunks an output carries; empty ones are left out.
struct Metadata {
    QByteArray bext;
    QByteArray ixml;
    SourceChunks described;  // LIST INFO, cue, LIST adtl and _PMX as they stand
};

// Every chunk between "WAVE" (or "ds64") and "data".
QByteArray FormatAndMetadata(const SampleShape& shape, std::uint64_t frames, bool rf64, HeaderStyle style,
                             const Metadata& metadata)
{
    const WaveInfo& first = shape.first;
    QByteArray chunks;
    if (style == HeaderStyle::Plain) {
        // An extensible tag needs its 40-byte chunk; a 16-byte chunk carries the real tag.
        AppendChunk(chunks, "fmt ", BasicFormat(first, shape.channels, first.effectiveTag));
        return chunks;
    }
    const bool isFloat = first.effectiveTag == kFormatFloat;
    // More than two channels say where each one plays; fewer valid bits than the container
    // are said the same way.
    const bool extensible = shape.channels > 2 || (!isFloat && shape.validBits < 8 * first.blockAlign);
    if (extensible)
        AppendChunk(chunks, "fmt ", ExtensibleFormat(first, shape.channels, shape.validBits, shape.channelMask));
    else if (isFloat)
        // A format other than PCM states its extension's size: none.
        AppendChunk(chunks, "fmt ", BasicFormat(first, shape.channels, kFormatFloat) + QByteArray(2, '\0'));
    else
        AppendChunk(chunks, "fmt ", BasicFormat(first, shape.channels, first.effectiveTag));
    // Readers expect the frame count of every tag but plain PCM's; RF64 keeps it in "ds64".
    if (isFloat || extensible) {
        unsigned char count[4];
        PutLE32(count, rf64 ? kSizeNotStated : std::uint32_t(frames));
        AppendChunk(chunks, "fact", QByteArray(reinterpret_cast<const char*>(count), sizeof count));
    }
    if (!metadata.bext.isEmpty())
        AppendChunk(chunks, "bext", EvenText(metadata.bext));
    if (!metadata.ixml.isEmpty())
        AppendChunk(chunks, "iXML", EvenText(metadata.ixml));
    const SourceChunks& described = metadata.described;
    if (!described.info.isEmpty())
        AppendChunk(chunks, "LIST", described.info);
    // Cue positions count frames, which are the same in the output.
    if (!described.cue.isEmpty())
        AppendChunk(chunks, "cue ", described.cue);
    if (!described.adtl.isEmpty())
        AppendChunk(chunks, "LIST", described.adtl);
    if (!described.xmp.isEmpty())
        AppendChunk(chunks, "_PMX", described.xmp);
    return chunks;
}

// The header of an output of shape whose data's bytes follow; RF64 with its "ds64" chunk when
// the RIFF size would pass largestRiffSize.
QByteArray Header(const SampleShape& shape, std::uint64_t dataBytes, HeaderStyle style, const Metadata& metadata,
                  std::uint64_t largestRiffSize)
{
    const std::uint64_t frameSize = std::uint64_t(shape.channels) * shape.first.blockAlign;
    const std::uint64_t frames = frameSize > 0 ? dataBytes / frameSize : 0;
    QByteArray chunks = FormatAndMetadata(shape, frames, false, style, metadata);
    // "WAVE", the chunks, and the data chunk's header and body.
    const std::uint64_t riffSize = 4 + std::uint64_t(chunks.size()) + kChunkHeaderSize + dataBytes;
    const bool rf64 = riffSize > largestRiffSize;
    QByteArray header;
    if (rf64) {
        chunks = FormatAndMetadata(shape, frames, true, style, metadata);
        const std::uint64_t rf64Size =
            4 + kChunkHeaderSize + kDs64BodySize + std::uint64_t(chunks.size()) + kChunkHeaderSize + dataBytes;
        AppendChunkHeader(header, "RF64", kSizeNotStated);
        header += "WAVE";
        // The real sizes: RIFF, data, frames per channel, and no table of other chunks.
        unsigned char ds64[kDs64BodySize];
        unsigned char* p = PutLE64(ds64, rf64Size);
        p = PutLE64(p, dataBytes);
        p = PutLE64(p, frames);
        PutLE32(p, 0);
        AppendChunk(header, "ds64", QByteArray(reinterpret_cast<const char*>(ds64), sizeof ds64));
    } else {
        AppendChunkHeader(header, "RIFF", std::uint32_t(riffSize));
        header += "WAVE";
    }
    header += chunks;
    AppendChunkHeader(header, "data", rf64 ? kSizeNotStated : std::uint32_t(dataBytes));
    return header;
}

}  // namespace

QByteArray OutputHeader(const std::vector<WaveInfo>& sources, const ChannelLayout& layout, std::uint64_t dataBytes,
                        HeaderStyle style, const OutputIdentity& identity, std::uint64_t largestRiffSize)
{
    const WaveInfo& first = sources.front();
    SampleShape shape{first, std::uint16_t(sources.size()), 0, layout.channelMask};
    for (const WaveInfo& source : sources)
        shape.validBits = std::max(shape.validBits, ValidBitsOf(source));
    Metadata metadata;
    if (style == HeaderStyle::KeepMetadata) {
        metadata.bext = JoinedBext(ChunksOfKind(sources, &SourceChunks::bext),
                                   CodingHistoryLine(first.sampleRate, shape.validBits, shape.channels));
        metadata.ixml = JoinedIxml(
            ChunksOfKind(sources, &SourceChunks::ixml),
            {layout.names, layout.trackNumbers, metadata.bext, shape.validBits, identity.fileName, identity.fileUid});
        // The descriptive chunks come as they stand, each from the first member that has one.
        metadata.described.info = KeptChunk(ChunksOfKind(sources, &SourceChunks::info));
        metadata.described.cue = KeptChunk(ChunksOfKind(sources, &SourceChunks::cue));
        metadata.described.adtl = KeptChunk(ChunksOfKind(sources, &SourceChunks::adtl));
        metadata.described.xmp = KeptChunk(ChunksOfKind(sources, &SourceChunks::xmp));
    }
    return Header(shape, dataBytes, style, metadata, largestRiffSize);
}

QByteArray MonoHeader(const WaveInfo& mono, const MonoOfSource& place, std::uint64_t dataBytes, HeaderStyle style,
                      const OutputIdentity& identity, std::uint64_t largestRiffSize)
{
    const SampleShape shape{mono, 1, ValidBitsOf(mono), 0};
    Metadata metadata;
    if (style == HeaderStyle::KeepMetadata) {
        metadata.bext = JoinedBext({mono.chunks.bext}, CodingHistoryLine(mono.sampleRate, shape.validBits, 1));
        metadata.ixml =
            MonoIxml(mono.chunks.ixml, {place.channel, place.channels, place.trackNumber, place.name, metadata.bext,
                                        shape.validBits, identity.fileName, identity.fileUid});
        // Each mono carries the source's descriptive chunks: cue positions count frames, which
        // are the same in every channel.
        metadata.described = mono.chunks;
    }
    return Header(shape, dataBytes, style, metadata, largestRiffSize);
}

WaveInfo MonoOf(const WaveInfo& source)
{
    WaveInfo mono = source;
    mono.channels = 1;
    mono.blockAlign = SampleWidthOf(source);
    mono.byteRate = source.sampleRate * mono.blockAlign;
    mono.dataSize = source.channels > 0 ? source.dataSize / source.channels : 0;
    mono.channelMask = 0;
    // An extensible tag is said again by the mono's own header where it needs one.
    mono.formatTag = source.effectiveTag;
    return mono;
}

std::uint64_t OutputHeaderSize(const std::vector<WaveInfo>& sources, const ChannelLayout& layout,
                               std::uint64_t dataBytes, HeaderStyle style, const QString& fileName,
                               std::uint64_t largestRiffSize)
{
    const OutputIdentity identity{fileName, QByteArray(kFileUidLength, '0')};
    return std::uint64_t(OutputHeader(sources, layout, dataBytes, style, identity, largestRiffSize).size());
}

std::uint64_t MonoHeaderSize(const WaveInfo& mono, const MonoOfSource& place, std::uint64_t dataBytes,
                             HeaderStyle style, const QString& fileName, std::uint64_t largestRiffSize)
{
    const OutputIdentity identity{fileName, QByteArray(kFileUidLength, '0')};
    return std::uint64_t(MonoHeader(mono, place, dataBytes, style, identity, largestRiffSize).size());
}

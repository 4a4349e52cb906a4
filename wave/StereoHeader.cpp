#include "wave/StereoHeader.h"

#include "wave/Bext.h"
#include "wave/Ixml.h"
#include "wave/LittleEndian.h"
#include "wave/RiffChunks.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kPlainFormatSize = 16;
constexpr std::uint32_t kDs64BodySize = 28;
// Front left and front right.
constexpr std::uint32_t kStereoChannelMask = 0x3;

// The sub-format GUID of PCM in an extensible header: the tag, then the bytes every standard
// format shares.
constexpr unsigned char kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                             0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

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

// The fields every "fmt " chunk opens with, for two channels of the left half's samples.
QByteArray BasicFormat(const WaveInfo& left, std::uint16_t tag)
{
    QByteArray body(kPlainFormatSize, '\0');
    unsigned char* p = reinterpret_cast<unsigned char*>(body.data());
    p = PutLE16(p, tag);
    p = PutLE16(p, 2);
    p = PutLE32(p, left.sampleRate);
    p = PutLE32(p, left.sampleRate * 2u * left.blockAlign);
    p = PutLE16(p, std::uint16_t(2 * left.blockAlign));
    // 20 bits in 3 bytes are stated as their container, which every reader takes.
    PutLE16(p, std::uint16_t(8 * left.blockAlign));
    return body;
}

// Extensible: the container, then the bits that carry sound and the two front channels.
QByteArray ExtensibleFormat(const WaveInfo& left, std::uint16_t validBits)
{
    QByteArray body = BasicFormat(left, kFormatExtensible);
    unsigned char extension[24];
    unsigned char* p = PutLE16(extension, 22);
    p = PutLE16(p, validBits);
    p = PutLE32(p, kStereoChannelMask);
    std::copy_n(kPcmSubFormat, sizeof kPcmSubFormat, p);
    body.append(reinterpret_cast<const char*>(extension), sizeof extension);
    return body;
}

// Every chunk between "WAVE" (or "ds64") and "data".
QByteArray FormatAndMetadata(const WaveInfo& left, const WaveInfo& right, std::uint64_t frames, bool rf64,
                             HeaderStyle style)
{
    QByteArray chunks;
    if (style == HeaderStyle::Plain) {
        // An extensible tag needs its 40-byte chunk; a 16-byte chunk carries the real tag.
        AppendChunk(chunks, "fmt ", BasicFormat(left, left.effectiveTag));
        return chunks;
    }
    const bool isFloat = left.effectiveTag == kFormatFloat;
    const std::uint16_t validBits = std::max(ValidBitsOf(left), ValidBitsOf(right));
    const bool extensible = !isFloat && validBits < 8 * left.blockAlign;
    if (isFloat)
        // A format other than PCM states its extension's size: none.
        AppendChunk(chunks, "fmt ", BasicFormat(left, kFormatFloat) + QByteArray(2, '\0'));
    else if (extensible)
        AppendChunk(chunks, "fmt ", ExtensibleFormat(left, validBits));
    else
        AppendChunk(chunks, "fmt ", BasicFormat(left, left.effectiveTag));
    // Readers expect the frame count of every tag but plain PCM's; RF64 keeps it in "ds64".
    if (isFloat || extensible) {
        unsigned char count[4];
        PutLE32(count, rf64 ? kSizeNotStated : std::uint32_t(frames));
        AppendChunk(chunks, "fact", QByteArray(reinterpret_cast<const char*>(count), sizeof count));
    }
    const QByteArray bext =
        StereoBext(left.chunks.bext, right.chunks.bext,
                   StereoCodingHistoryLine(left.sampleRate, isFloat ? left.bitsPerSample : validBits));
    const SourceChunks& kept = left.chunks;
    const QByteArray ixml = StereoIxml(kept.ixml, right.chunks.ixml);
    if (!bext.isEmpty())
        AppendChunk(chunks, "bext", EvenText(bext));
    if (!ixml.isEmpty())
        AppendChunk(chunks, "iXML", EvenText(ixml));
    if (!kept.info.isEmpty())
        AppendChunk(chunks, "LIST", kept.info);
    // Cue positions count frames, which are the same in the stereo file.
    if (!kept.cue.isEmpty())
        AppendChunk(chunks, "cue ", kept.cue);
    if (!kept.adtl.isEmpty())
        AppendChunk(chunks, "LIST", kept.adtl);
    return chunks;
}

}  // namespace

QByteArray StereoHeader(const WaveInfo& left, const WaveInfo& right, std::uint64_t dataBytes, HeaderStyle style,
                        std::uint64_t largestRiffSize)
{
    const std::uint64_t frames = left.blockAlign > 0 ? dataBytes / (std::uint64_t(2) * left.blockAlign) : 0;
    QByteArray chunks = FormatAndMetadata(left, right, frames, false, style);
    // "WAVE", the chunks, and the data chunk's header and body.
    const std::uint64_t riffSize = 4 + std::uint64_t(chunks.size()) + kChunkHeaderSize + dataBytes;
    const bool rf64 = riffSize > largestRiffSize;
    QByteArray header;
    if (rf64) {
        chunks = FormatAndMetadata(left, right, frames, true, style);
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

std::uint64_t StereoHeaderSize(const WaveInfo& left, const WaveInfo& right, std::uint64_t dataBytes, HeaderStyle style,
                               std::uint64_t largestRiffSize)
{
    return std::uint64_t(StereoHeader(left, right, dataBytes, style, largestRiffSize).size());
}

#include "tests/common/WavBuilder.h"

#include "wave/LittleEndian.h"
#include "wave/SourceChunks.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

QByteArray LE16(std::uint16_t value)
{
    unsigned char bytes[2];
    PutLE16(bytes, value);
    return QByteArray(reinterpret_cast<const char*>(bytes), 2);
}

QByteArray LE64(std::uint64_t value)
{
    unsigned char bytes[8];
    PutLE64(bytes, value);
    return QByteArray(reinterpret_cast<const char*>(bytes), 8);
}

}  // namespace

QByteArray LE32(std::uint32_t value)
{
    unsigned char bytes[4];
    PutLE32(bytes, value);
    return QByteArray(reinterpret_cast<const char*>(bytes), 4);
}

WavBuilder& WavBuilder::Fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                            std::uint32_t bodySize, std::uint16_t subFormat, std::uint16_t validBits)
{
    const std::uint16_t blockAlign = std::uint16_t(channels * ((bits + 7) / 8));
    QByteArray body = LE16(tag) + LE16(channels) + LE32(rate) + LE32(rate * blockAlign) + LE16(blockAlign) + LE16(bits);
    if (bodySize >= 18)
        body += LE16(std::uint16_t(bodySize - 18));
    if (bodySize >= 40) {
        body += LE16(validBits > 0 ? validBits : bits) + LE32(channels == 1 ? 4 : 3) + LE16(subFormat);
        body += QByteArray::fromHex("000000001000800000aa00389b71");
    }
    body.resize(bodySize, '\0');
    return Chunk("fmt ", body);
}

WavBuilder& WavBuilder::FmtExtensible(std::uint16_t subFormat, std::uint16_t channels, std::uint32_t rate,
                                      std::uint16_t containerBits, std::uint16_t validBits, std::uint32_t mask)
{
    const std::uint16_t blockAlign = std::uint16_t(channels * (containerBits / 8));
    const QByteArray body = LE16(0xFFFE) + LE16(channels) + LE32(rate) + LE32(rate * blockAlign) + LE16(blockAlign)
                            + LE16(containerBits) + LE16(22) + LE16(validBits) + LE32(mask) + LE16(subFormat)
                            + QByteArray::fromHex("000000001000800000aa00389b71");
    return Chunk("fmt ", body);
}

WavBuilder& WavBuilder::Chunk(const char* id, const QByteArray& body, bool pad)
{
    m_chunks += QByteArray(id, 4) + LE32(std::uint32_t(body.size())) + body;
    if (pad && body.size() % 2 == 1)
        m_chunks += '\0';
    return *this;
}

WavBuilder& WavBuilder::Data(const QByteArray& samples, bool pad)
{
    return Chunk("data", samples, pad);
}

WavBuilder& WavBuilder::DataWithSizeField(const QByteArray& samples, std::uint32_t sizeField)
{
    return ChunkWithSizeField("data", samples, sizeField);
}

WavBuilder& WavBuilder::Fact(std::uint32_t frames)
{
    return Chunk("fact", LE32(frames));
}

WavBuilder& WavBuilder::Ds64(std::uint64_t riffSize, std::uint64_t dataSize, std::uint64_t sampleCount,
                             const QList<QPair<QByteArray, std::uint64_t>>& table)
{
    QByteArray body = LE64(riffSize) + LE64(dataSize) + LE64(sampleCount) + LE32(std::uint32_t(table.size()));
    for (const auto& [id, size] : table)
        body += id.left(4) + LE64(size);
    return Chunk("ds64", body);
}

WavBuilder& WavBuilder::ChunkWithSizeField(const char* id, const QByteArray& body, std::uint32_t sizeField)
{
    m_chunks += QByteArray(id, 4) + LE32(sizeField) + body;
    return *this;
}

QByteArray WavBuilder::BuildRf64(const char* form) const
{
    return QByteArray(form, 4) + LE32(0xFFFFFFFF) + QByteArray("WAVE", 4) + m_chunks;
}

QByteArray WavBuilder::Build() const
{
    return QByteArray("RIFF", 4) + LE32(std::uint32_t(4 + m_chunks.size())) + QByteArray("WAVE", 4) + m_chunks;
}

QByteArray SampleBytes(qsizetype size, std::uint32_t seed)
{
    QByteArray bytes(size, '\0');
    std::uint32_t state = seed * 2654435761u + 1;
    for (qsizetype i = 0; i < size; ++i) {
        state = state * 1664525u + 1013904223u;
        bytes[i] = char(state >> 24);
    }
    return bytes;
}

QByteArray FloatSampleBytes(qsizetype count, std::uint32_t seed)
{
    const QByteArray noise = SampleBytes(count * 4, seed);
    QByteArray bytes(count * 4, '\0');
    for (qsizetype i = 0; i < count; ++i) {
        const std::int32_t step =
            std::int32_t(ReadLE32(reinterpret_cast<const unsigned char*>(noise.constData()) + 4 * i)) >> 8;
        const float value = float(step) / 8388608.0f;
        std::uint32_t bits;
        std::memcpy(&bits, &value, 4);
        PutLE32(reinterpret_cast<unsigned char*>(bytes.data()) + 4 * i, bits);
    }
    return bytes;
}

QByteArray MonoWav(std::uint16_t bits, const QByteArray& samples, std::uint32_t rate, std::uint16_t tag)
{
    return WavBuilder().Fmt(tag, 1, rate, bits).Data(samples).Build();
}

QByteArray InterleavedFrames(QByteArray left, QByteArray right, int frameSize, char silence)
{
    const qsizetype total = std::max(left.size(), right.size());
    left.append(total - left.size(), silence);
    right.append(total - right.size(), silence);
    QByteArray out;
    out.reserve(2 * total);
    for (qsizetype at = 0; at < total; at += frameSize)
        out += left.mid(at, frameSize) + right.mid(at, frameSize);
    return out;
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray BextBody(const QByteArray& description, std::uint64_t timeReference, std::uint16_t version,
                    const QByteArray& umid, const QByteArray& history)
{
    QByteArray body(kBextFixedSize, '\0');
    body.replace(0, description.size(), description);
    body.replace(256, 9, "Recorder7");
    body.replace(288, 6, "REF-01");
    body.replace(320, 10, "2026-12-16");
    body.replace(330, 8, "10:00:00");
    auto* p = reinterpret_cast<unsigned char*>(body.data());
    PutLE64(p + 338, timeReference);
    PutLE16(p + 346, version);
    body.replace(348, umid.size(), umid);
    // A loudness that describes this half alone.
    for (int i = 0; i < 5; ++i)
        PutLE16(p + 412 + 2 * i, std::uint16_t(-2300 + i));
    return body + history;
}

WaveInfo MonoPcm16Facts(std::uint32_t sampleRate, std::uint64_t dataSize)
{
    WaveInfo info;
    info.formatTag = info.effectiveTag = kFormatPcm;
    info.channels = 1;
    info.blockAlign = 2;
    info.bitsPerSample = 16;
    info.sampleRate = sampleRate;
    info.byteRate = 2 * sampleRate;
    info.dataSize = dataSize;
    return info;
}

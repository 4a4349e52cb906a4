#pragma once

#include "wave/WaveInfo.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>

// Builds WAV files byte by byte, the odd ones included, for the tests.
class WavBuilder {
public:
    // A "fmt " chunk of 16, 18 or 40 bytes; a 40-byte one is extensible with subFormat as its
    // real tag and validBits (bits when 0) as its valid bits.
    WavBuilder& Fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                    std::uint32_t bodySize = 16, std::uint16_t subFormat = 0, std::uint16_t validBits = 0);
    // A 40-byte extensible "fmt " chunk with every field given: samples of containerBits, of which
    // validBits carry sound, and the speaker positions of mask.
    WavBuilder& FmtExtensible(std::uint16_t subFormat, std::uint16_t channels, std::uint32_t rate,
                              std::uint16_t containerBits, std::uint16_t validBits, std::uint32_t mask);
    // Any chunk; an odd-sized body gets its pad byte unless pad is false.
    WavBuilder& Chunk(const char* id, const QByteArray& body, bool pad = true);
    // A "data" chunk whose size field may state something other than the body's size.
    WavBuilder& Data(const QByteArray& samples, bool pad = true);
    WavBuilder& DataWithSizeField(const QByteArray& samples, std::uint32_t sizeField);
    WavBuilder& Fact(std::uint32_t frames);
    // The 64-bit sizes of RF64, with a table entry per other chunk whose size field is 0xFFFFFFFF.
    WavBuilder& Ds64(std::uint64_t riffSize, std::uint64_t dataSize, std::uint64_t sampleCount,
                     const QList<QPair<QByteArray, std::uint64_t>>& table = {});
    // Any chunk with its size field as given, whatever the body holds.
    WavBuilder& ChunkWithSizeField(const char* id, const QByteArray& body, std::uint32_t sizeField);

    QByteArray Build() const;
    // form is "RF64" or "BW64"; the 32-bit RIFF size reads 0xFFFFFFFF.
    QByteArray BuildRf64(const char* form = "RF64") const;

private:
    QByteArray m_chunks;
};

// Deterministic sample bytes that differ from file to file.
QByteArray SampleBytes(qsizetype size, std::uint32_t seed);

// 32-bit float samples on a 24-bit grid in [-1, 1), which survive any converter exactly.
QByteArray FloatSampleBytes(qsizetype count, std::uint32_t seed);

// A "bext" body as recorders write it: description, originator "Recorder7", reference
// "REF-01", 2026-12-16 10:00:00, the time reference, version and UMID, a loudness of this
// half alone, then the coding history.
QByteArray BextBody(const QByteArray& description, std::uint64_t timeReference, std::uint16_t version,
                    const QByteArray& umid, const QByteArray& history);

// Little-endian bytes of a 32-bit value, for building chunk bodies.
QByteArray LE32(std::uint32_t value);

// The facts the reader gives of a 16-bit mono PCM half holding dataSize bytes.
WaveInfo MonoPcm16Facts(std::uint32_t sampleRate, std::uint64_t dataSize);

// A mono WAV with a canonical 44-byte header.
QByteArray MonoWav(std::uint16_t bits, const QByteArray& samples, std::uint32_t rate = 48000, std::uint16_t tag = 1);

// The stereo data a join must give: frames in alternation, the shorter side silent.
QByteArray InterleavedFrames(QByteArray left, QByteArray right, int frameSize, char silence);

bool WriteBytes(const QString& path, const QByteArray& bytes);
QByteArray ReadBytes(const QString& path);

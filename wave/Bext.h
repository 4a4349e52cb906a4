#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// The fields of a "bext" body (EBU Tech 3285), as its texts read.
struct BextFields {
    QString description;
    QString originator;
    QString originatorReference;
    QString originationDate;
    QString originationTime;
    std::uint64_t timeReference = 0;
    std::uint16_t version = 0;
    QByteArray umid;               // 64 bytes, all zero when not set
    QList<std::int16_t> loudness;  // value, range, true peak, momentary, short-term; 0x7FFF: not set
    QByteArray codingHistory;
};

// The fields of a body of at least the fixed size; nothing for a shorter one.
std::optional<BextFields> ReadBextFields(const QByteArray& bext);

// The loudness fields' mark for a value not measured.
inline constexpr std::int16_t kLoudnessNotSet = 0x7FFF;

// The recording's start as a count of samples since midnight; nothing without a "bext" body.
std::optional<std::uint64_t> BextTimeReference(const QByteArray& bext);

// One line of coding history in its standard form (EBU R 98), ending with CR LF:
// "A=PCM,F=48000,W=24,M=stereo,T=Braidwell 1.0"; one channel is "M=mono", more than two
// "M=multitrack".
QByteArray CodingHistoryLine(std::uint32_t sampleRate, std::uint16_t bits, int channels);

// The "bext" body of a file joined from sources with these bodies, in channel order, any of
// which may be empty: the first body's fields as they stand, the loudness of one source
// marked as not set, the UMID kept only when every source carries the same one, and
// historyLine appended to the coding history. Empty when no source has one.
QByteArray JoinedBext(const QList<QByteArray>& bodies, const QByteArray& historyLine);

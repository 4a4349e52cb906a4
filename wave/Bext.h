#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

// The recording's start as a count of samples since midnight; nothing without a "bext" body.
std::optional<std::uint64_t> BextTimeReference(const QByteArray& bext);

// One line of coding history in its standard form (EBU R 98), ending with CR LF:
// "A=PCM,F=48000,W=24,M=stereo,T=Braidwell 1.0".
QByteArray StereoCodingHistoryLine(std::uint32_t sampleRate, std::uint16_t bits);

// The "bext" body of a stereo file joined from halves with these bodies, either of which may
// be empty: the left half's fields as they stand (the right's when only it has one), the
// loudness of one half marked as not set, the UMID kept only when both halves carry the
// same one, and historyLine appended to the coding history. Empty when neither half has one.
QByteArray StereoBext(const QByteArray& left, const QByteArray& right, const QByteArray& historyLine);

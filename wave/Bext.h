#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <optional>

// The recording's start as a count of samples since midnight; nothing without a "bext" body.
std::optional<std::uint64_t> BextTimeReference(const QByteArray& bext);

// One line of coding history in its standard form (EBU R 98), ending with CR LF:
// "A=PCM,F=48000,W=24,M=stereo,T=Braidwell 1.0"; more than two channels are "M=multitrack".
QByteArray CodingHistoryLine(std::uint32_t sampleRate, std::uint16_t bits, int channels);

// The "bext" body of a file joined from sources with these bodies, in channel order, any of
// which may be empty: the first body's fields as they stand, the loudness of one source
// marked as not set, the UMID kept only when every source carries the same one, and
// historyLine appended to the coding history. Empty when no source has one.
QByteArray JoinedBext(const QList<QByteArray>& bodies, const QByteArray& historyLine);

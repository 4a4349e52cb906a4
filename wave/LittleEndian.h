/*
 * Reads and writes unsigned integers byte by byte, lowest byte first, so that neither the
 * machine's byte order nor the pointer's alignment matters.
 */
#pragma once

#include <cstdint>

// RIFF stores every integer little-endian, whatever the machine.
inline std::uint16_t ReadLE16(const unsigned char* p)
{
    return std::uint16_t(p[0] | (p[1] << 8));
}

inline std::uint32_t ReadLE32(const unsigned char* p)
{
    // Widened before the shift: a byte of 0x80 or more would overflow a signed int at 24 places.
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

inline std::uint64_t ReadLE64(const unsigned char* p)
{
    return ReadLE32(p) | std::uint64_t(ReadLE32(p + 4)) << 32;
}

// Returns the place after the last byte written, so that calls chain.
inline unsigned char* PutLE16(unsigned char* p, std::uint16_t value)
{
    p[0] = std::uint8_t(value);
    p[1] = std::uint8_t(value >> 8);
    return p + 2;
}

inline unsigned char* PutLE32(unsigned char* p, std::uint32_t value)
{
    p[0] = std::uint8_t(value);
    p[1] = std::uint8_t(value >> 8);
    p[2] = std::uint8_t(value >> 16);
    p[3] = std::uint8_t(value >> 24);
    return p + 4;
}

inline unsigned char* PutLE64(unsigned char* p, std::uint64_t value)
{
    return PutLE32(PutLE32(p, std::uint32_t(value)), std::uint32_t(value >> 32));
}

#pragma once

#include "platform/SourceFile.h"
#include "wave/Ixml.h"

#include <QByteArray>
#include <QList>

#include <cstdint>

struct Rf64Sizes;

// Larger metadata chunks are not kept: no recorder writes them, and a damaged size must not
// make the reader take gigabytes.
inline constexpr std::uint64_t kLargestKeptChunk = std::uint64_t(16) << 20;
// Description, originator, reference, date, time, time reference, version, UMID, loudness
// and reserved bytes: every "bext" chunk holds at least these, its coding history after them.
inline constexpr qsizetype kBextFixedSize = 602;

// A metadata chunk of a source that its output cannot keep, and why.
struct SkippedChunk {
    enum class Reason { TooLarge, Truncated, TooShort };
    QByteArray id;
    std::uint64_t size = 0;
    Reason reason = Reason::TooLarge;
    bool operator==(const SkippedChunk&) const = default;
};

// The chunks of a recording that its stereo output keeps, each body as the source holds it;
// empty when the source has none. The first of each kind counts.
struct SourceChunks {
    QByteArray bext;
    QByteArray ixml;
    QByteArray info;  // a "LIST" chunk of type "INFO", the type included
    QByteArray adtl;  // a "LIST" of type "adtl": the labels and notes of the cue points
    QByteArray cue;
    QByteArray xmp;  // "_PMX": an XMP packet
    QList<SkippedChunk> skipped;
    // How the iXML goes beyond anything a recorder writes: it is not read, and an output that
    // keeps it keeps it as it stands.
    IxmlExcess ixmlExcess = IxmlExcess::None;

    bool IsEmpty() const
    {
        return bext.isEmpty() && ixml.isEmpty() && info.isEmpty() && adtl.isEmpty() && cue.isEmpty() && xmp.isEmpty();
    }
};

// The chunk of a kind that an output keeps of its sources' bodies, in channel order: the first
// one there is.
inline QByteArray KeptChunk(const QList<QByteArray>& bodies)
{
    for (const QByteArray& body : bodies) {
        if (!body.isEmpty())
            return body;
    }
    return {};
}

// Reads the metadata chunks of an open WAV file, before and after its "data" chunk.
SourceChunks ReadSourceChunks(platform::SourceFile& file, const Rf64Sizes& sizes);

#include "wave/Bext.h"

#include "wave/LittleEndian.h"
#include "wave/SourceChunks.h"

#include <algorithm>

namespace {

// Where the fields sit in a "bext" body (EBU Tech 3285).
constexpr qsizetype kDescriptionSize = 256;
constexpr qsizetype kOriginatorOffset = 256;
constexpr qsizetype kOriginatorSize = 32;
constexpr qsizetype kReferenceOffset = 288;
constexpr qsizetype kReferenceSize = 32;
constexpr qsizetype kDateOffset = 320;
constexpr qsizetype kDateSize = 10;
constexpr qsizetype kTimeOffset = 330;
constexpr qsizetype kTimeSize = 8;
constexpr qsizetype kTimeReferenceOffset = 338;  // low and high 32 bits
constexpr qsizetype kVersionOffset = 346;
constexpr qsizetype kUmidOffset = 348;
constexpr qsizetype kUmidSize = 64;
constexpr qsizetype kLoudnessOffset = 412;  // five 16-bit fields
constexpr qsizetype kLoudnessFields = 5;
// Version 2 added the loudness fields; 0x7FFF marks each as not measured.
constexpr std::uint16_t kLoudnessVersion = 2;

unsigned char* Bytes(QByteArray& body, qsizetype offset)
{
    return reinterpret_cast<unsigned char*>(body.data()) + offset;
}

const unsigned char* Bytes(const QByteArray& body, qsizetype offset)
{
    return reinterpret_cast<const unsigned char*>(body.constData()) + offset;
}

// The coding history without the zeros or spaces some writers pad it with, its last line
// closed.
QByteArray ClosedHistory(const QByteArray& bext)
{
    QByteArray history = bext.mid(kBextFixedSize);
    while (history.endsWith('\0') || history.endsWith(' '))
        history.chop(1);
    if (!history.isEmpty() && !history.endsWith('\n'))
        history += "\r\n";
    return history;
}

// A text field: ASCII, padded with zeros (or, by some writers, spaces) to its size.
QString TextField(const QByteArray& bext, qsizetype offset, qsizetype size)
{
    QByteArray text = bext.mid(offset, size);
    if (const qsizetype end = text.indexOf('\0'); end >= 0)
        text.truncate(end);
    return QString::fromLatin1(text).trimmed();
}

}  // namespace

std::optional<BextFields> ReadBextFields(const QByteArray& bext)
{
    if (bext.size() < kBextFixedSize)
        return std::nullopt;
    BextFields fields;
    fields.description = TextField(bext, 0, kDescriptionSize);
    fields.originator = TextField(bext, kOriginatorOffset, kOriginatorSize);
    fields.originatorReference = TextField(bext, kReferenceOffset, kReferenceSize);
    fields.originationDate = TextField(bext, kDateOffset, kDateSize);
    fields.originationTime = TextField(bext, kTimeOffset, kTimeSize);
    fields.timeReference = ReadLE64(Bytes(bext, kTimeReferenceOffset));
    fields.version = ReadLE16(Bytes(bext, kVersionOffset));
    fields.umid = bext.mid(kUmidOffset, kUmidSize);
    // Before version 2 the loudness fields were reserved bytes, not values.
    for (qsizetype i = 0; i < kLoudnessFields; ++i)
        fields.loudness << (fields.version >= kLoudnessVersion
                                ? std::int16_t(ReadLE16(Bytes(bext, kLoudnessOffset + 2 * i)))
                                : kLoudnessNotSet);
    fields.codingHistory = ClosedHistory(bext);
    return fields;
}

std::optional<std::uint64_t> BextTimeReference(const QByteArray& bext)
{
    if (bext.size() < kBextFixedSize)
        return std::nullopt;
    return ReadLE64(Bytes(bext, kTimeReferenceOffset));
}

QByteArray CodingHistoryLine(std::uint32_t sampleRate, std::uint16_t bits, int channels)
{
    return "A=PCM,F=" + QByteArray::number(sampleRate) + ",W=" + QByteArray::number(bits)
           + (channels > 2    ? ",M=multitrack"
              : channels == 2 ? ",M=stereo"
                              : ",M=mono")
           + ",T=Braidwell " BRAIDWELL_VERSION "\r\n";
}

QByteArray JoinedBext(const QList<QByteArray>& bodies, const QByteArray& historyLine)
{
    const auto complete = [](const QByteArray& body) { return body.size() >= kBextFixedSize; };
    const auto source = std::find_if(bodies.begin(), bodies.end(), complete);
    if (source == bodies.end())
        return {};
    QByteArray body = source->left(kBextFixedSize);
    const std::uint16_t version = ReadLE16(Bytes(*source, kVersionOffset));
    PutLE16(Bytes(body, kVersionOffset), std::max(version, kLoudnessVersion));
    // A UMID names one piece of material: the joined file is that only when every source says so.
    const QByteArray umid = source->mid(kUmidOffset, kUmidSize);
    const bool sameUmid = std::all_of(bodies.begin(), bodies.end(), [&](const QByteArray& other) {
        return complete(other) && other.mid(kUmidOffset, kUmidSize) == umid;
    });
    if (!sameUmid)
        std::fill_n(Bytes(body, kUmidOffset), kUmidSize, 0);
    for (qsizetype i = 0; i < kLoudnessFields; ++i)
        PutLE16(Bytes(body, kLoudnessOffset + 2 * i), std::uint16_t(kLoudnessNotSet));
    return body + ClosedHistory(*source) + historyLine;
}

#include "wave/Ixml.h"

#include "wave/SourceChunks.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// One track of a half's TRACK_LIST.
struct Track {
    QString name;
    QString function;
};

// Where the root's TRACK_LIST stands in the text, or where one would go.
struct TrackListPlace {
    qsizetype start = -1;    // of its start tag; -1 when there is none
    qsizetype end = -1;      // past its end tag
    qsizetype rootEnd = -1;  // where the root's end tag begins
};

// The document's bytes, without the zeros or spaces recorders pad the chunk with.
QByteArray Unpadded(const QByteArray& ixml)
{
    QByteArray text = ixml;
    while (!text.isEmpty() && (text.endsWith('\0') || text.endsWith(' ') || text.endsWith('\n') || text.endsWith('\r')))
        text.chop(1);
    return text;
}

// The byte-order mark some writers put before a UTF-8 document.
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// Only UTF-8 survives the text's being spliced: bytes that are not, or a declared other
// encoding, would come out changed.
bool IsSpliceable(const QByteArray& bytes, const QString& text)
{
    if (text.toUtf8() != bytes)
        return false;
    QXmlStreamReader reader(text);
    while (!reader.atEnd() && reader.tokenType() != QXmlStreamReader::StartDocument)
        reader.readNext();
    const QStringView encoding = reader.documentEncoding();
    return encoding.isEmpty() || encoding.compare(u"UTF-8", Qt::CaseInsensitive) == 0;
}

// The track of a mono half: the one its TRACK_LIST holds. A list of several says nothing
// of which is this file's, and names none.
std::optional<Track> HalfTrack(const QByteArray& ixml)
{
    // Read from the bytes, so that a declared encoding or a byte-order mark is honoured.
    QXmlStreamReader reader(Unpadded(ixml));
    std::vector<Track> tracks;
    Track track;
    QStringList path;
    while (reader.readNext() != QXmlStreamReader::Invalid && !reader.atEnd()) {
        if (reader.isStartElement()) {
            path << reader.name().toString();
            const bool inTrack = path.size() == 4 && path.at(1) == u"TRACK_LIST" && path.at(2) == u"TRACK";
            QString* field = !inTrack                       ? nullptr
                             : reader.name() == u"NAME"     ? &track.name
                             : reader.name() == u"FUNCTION" ? &track.function
                                                            : nullptr;
            if (field) {
                *field = reader.readElementText().trimmed();
                path.removeLast();
            }
        } else if (reader.isEndElement()) {
            if (path.size() == 3 && path.at(1) == u"TRACK_LIST" && path.at(2) == u"TRACK") {
                tracks.push_back(track);
                track = {};
            }
            path.removeLast();
        }
    }
    if (reader.hasError() || tracks.size() != 1)
        return std::nullopt;
    return tracks.front();
}

std::optional<TrackListPlace> FindTrackList(const QString& text)
{
    QXmlStreamReader reader(text);
    TrackListPlace place;
    int depth = 0;
    // A tag's '<' is the last before its end: none can stand inside a tag.
    const auto tagStart = [&] { return text.lastIndexOf(u'<', reader.characterOffset() - 1); };
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            ++depth;
            if (depth == 2 && reader.name() == u"TRACK_LIST" && place.start < 0)
                place.start = tagStart();
        } else if (reader.isEndElement()) {
            if (depth == 2 && reader.name() == u"TRACK_LIST" && place.end < 0)
                place.end = reader.characterOffset();
            if (depth == 1)
                place.rootEnd = tagStart();
            --depth;
        }
    }
    if (reader.hasError() || place.rootEnd < 0)
        return std::nullopt;
    return place;
}

QString TrackText(int channel, int interleave, const std::optional<Track>& track)
{
    QString text = QStringLiteral("<TRACK><CHANNEL_INDEX>%1</CHANNEL_INDEX><INTERLEAVE_INDEX>%2</INTERLEAVE_INDEX>")
                       .arg(channel)
                       .arg(interleave);
    if (track && !track->name.isEmpty())
        text += QStringLiteral("<NAME>%1</NAME>").arg(track->name.toHtmlEscaped());
    if (track && !track->function.isEmpty())
        text += QStringLiteral("<FUNCTION>%1</FUNCTION>").arg(track->function.toHtmlEscaped());
    return text + QStringLiteral("</TRACK>");
}

}  // namespace

IxmlFacts ReadIxmlFacts(const QByteArray& ixml)
{
    IxmlFacts facts;
    QXmlStreamReader reader(Unpadded(ixml));
    QStringList path;
    while (reader.readNext() != QXmlStreamReader::Invalid && !reader.atEnd()) {
        if (reader.isStartElement()) {
            path << reader.name().toString();
            const QString element = path.join(u'/');
            QString* field = element == u"BWFXML/SCENE"                 ? &facts.scene
                             : element == u"BWFXML/TAKE"                ? &facts.take
                             : element == u"BWFXML/SPEED/TIMECODE_RATE" ? &facts.timecodeRate
                                                                        : nullptr;
            if (field) {
                *field = reader.readElementText().trimmed();
                path.removeLast();
            } else if (element == u"BWFXML/SPEED/TIMECODE_FLAG") {
                facts.dropFrame = reader.readElementText().trimmed().compare(u"DF", Qt::CaseInsensitive) == 0;
                path.removeLast();
            }
        } else if (reader.isEndElement()) {
            path.removeLast();
        }
    }
    if (reader.hasError())
        return {};
    return facts;
}

QByteArray JoinedIxml(const QList<QByteArray>& sources, const QStringList& names, const QList<int>& trackNumbers)
{
    QByteArray base = KeptChunk(sources);
    if (base.isEmpty())
        return {};
    QByteArray bytes = Unpadded(base);
    // The mark is kept, outside the text that is spliced.
    const bool marked = bytes.startsWith(kUtf8Mark);
    if (marked)
        bytes.remove(0, 3);
    const QString text = QString::fromUtf8(bytes);
    const std::optional<TrackListPlace> place = IsSpliceable(bytes, text) ? FindTrackList(text) : std::nullopt;
    if (!place)
        return base;
    std::vector<std::optional<Track>> tracks;
    for (const QByteArray& source : sources)
        tracks.push_back(HalfTrack(source));
    if (place->start < 0 && names.isEmpty()
        && std::none_of(tracks.begin(), tracks.end(), [](const auto& track) { return track.has_value(); }))
        return base;
    QString trackList = QStringLiteral("<TRACK_LIST><TRACK_COUNT>%1</TRACK_COUNT>").arg(sources.size());
    for (int i = 0; i < int(sources.size()); ++i) {
        std::optional<Track> track = tracks[size_t(i)];
        if (i < names.size() && (!track || track->name.isEmpty())) {
            track = track.value_or(Track{});
            track->name = names.at(i);
        }
        trackList += TrackText(i < trackNumbers.size() ? trackNumbers.at(i) : i + 1, i + 1, track);
    }
    trackList += QStringLiteral("</TRACK_LIST>");
    QString joined = text;
    if (place->start >= 0)
        joined.replace(place->start, place->end - place->start, trackList);
    else
        joined.insert(place->rootEnd, trackList);
    return (marked ? QByteArray(kUtf8Mark) : QByteArray()) + joined.toUtf8();
}

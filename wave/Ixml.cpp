#include "wave/Ixml.h"

#include "wave/Bext.h"
#include "wave/SourceChunks.h"

#include <QSet>
#include <QUuid>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// One track of a half's TRACK_LIST.
struct Track {
    QString name;
    QString function;
    int channel = 0;     // CHANNEL_INDEX, the track's number on the recorder; 0 when not said
    int interleave = 0;  // INTERLEAVE_INDEX, its channel's place in the file from 1; 0 when not said
};

// Where an element stands in the text, or where one would go.
struct ElementPlace {
    qsizetype start = -1;      // of its start tag; -1 when there is none
    qsizetype end = -1;        // past its end tag
    qsizetype parentEnd = -1;  // where its parent's end tag begins; -1 without a parent to hold it
};

// The document's bytes, without the zeros or spaces recorders pad the chunk with.
QByteArray Unpadded(const QByteArray& ixml)
{
    QByteArray text = ixml;
    while (!text.isEmpty() && (text.endsWith('\0') || text.endsWith(' ') || text.endsWith('\n') || text.endsWith('\r')))
        text.chop(1);
    return text;
}

// Stops the reader with an error where an element opens deeper than any recorder nests: read on,
// a hostile depth costs time with the square of its levels.
bool StoppedTooDeep(QXmlStreamReader& reader, qsizetype depth)
{
    if (depth <= kDeepestIxml)
        return false;
    reader.raiseError(QStringLiteral("nested too deep"));
    return true;
}

// Whether an element carries more attributes than kMostIxmlAttributes, found before Qt's reader
// meets it: counted by the "=" of each tag outside its quoted values, one pass over the bytes.
// Comments, CDATA sections and declarations, where "<" and "=" are text, are passed over.
bool HasCrowdedElement(const QByteArray& text)
{
    qsizetype at = 0;
    while ((at = text.indexOf('<', at)) >= 0) {
        ++at;
        const QByteArrayView rest = QByteArrayView(text).sliced(at);
        const auto passOver = [&](QByteArrayView close) {
            const qsizetype end = text.indexOf(close, at);
            at = end < 0 ? text.size() : end + close.size();
        };
        if (rest.startsWith("!--")) {
            passOver("-->");
        } else if (rest.startsWith("![CDATA[")) {
            passOver("]]>");
        } else if (rest.startsWith("?")) {
            passOver("?>");
        } else if (!rest.startsWith("!")) {
            int attributes = 0;
            char quote = 0;
            for (; at < text.size(); ++at) {
                const char c = text.at(at);
                if (quote != 0) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '=' && ++attributes > kMostIxmlAttributes) {
                    return true;
                } else if (c == '>') {
                    break;
                }
            }
        }
    }
    return false;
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

// The tracks of a TRACK_LIST, in the list's order; nothing for text that is not well-formed.
std::optional<std::vector<Track>> ListedTracks(const QByteArray& ixml)
{
    if (HasCrowdedElement(ixml))
        return std::nullopt;
    // Read from the bytes, so that a declared encoding or a byte-order mark is honoured.
    QXmlStreamReader reader(Unpadded(ixml));
    std::vector<Track> tracks;
    Track track;
    QStringList path;
    while (reader.readNext() != QXmlStreamReader::Invalid && !reader.atEnd()) {
        if (reader.isStartElement()) {
            path << reader.name().toString();
            if (StoppedTooDeep(reader, path.size()))
                break;
            const bool inTrack = path.size() == 4 && path.at(1) == u"TRACK_LIST" && path.at(2) == u"TRACK";
            QString* field = !inTrack                       ? nullptr
                             : reader.name() == u"NAME"     ? &track.name
                             : reader.name() == u"FUNCTION" ? &track.function
                                                            : nullptr;
            int* number = !inTrack                               ? nullptr
                          : reader.name() == u"CHANNEL_INDEX"    ? &track.channel
                          : reader.name() == u"INTERLEAVE_INDEX" ? &track.interleave
                                                                 : nullptr;
            if (field) {
                *field = reader.readElementText().trimmed();
                path.removeLast();
            } else if (number) {
                *number = std::max(reader.readElementText().trimmed().toInt(), 0);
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
    if (reader.hasError())
        return std::nullopt;
    return tracks;
}

// The track of a mono half: the one its TRACK_LIST holds. A list of several says nothing
// of which is this file's, and names none.
std::optional<Track> HalfTrack(const std::optional<std::vector<Track>>& tracks)
{
    if (!tracks || tracks->size() != 1)
        return std::nullopt;
    return tracks->front();
}

// The track of each channel of a file of channels, by its INTERLEAVE_INDEX, or by the list's
// order where no track states one; nothing where the list does not name each channel once.
std::optional<std::vector<Track>> ChannelTracks(const std::optional<std::vector<Track>>& listed, int channels)
{
    if (!listed || int(listed->size()) != channels)
        return std::nullopt;
    if (std::all_of(listed->begin(), listed->end(), [](const Track& track) { return track.interleave == 0; }))
        return listed;
    std::vector<std::optional<Track>> placed(static_cast<size_t>(channels));
    for (const Track& track : *listed) {
        if (track.interleave < 1 || track.interleave > channels || placed[size_t(track.interleave - 1)])
            return std::nullopt;
        placed[size_t(track.interleave - 1)] = track;
    }
    std::vector<Track> tracks;
    tracks.reserve(placed.size());
    for (const std::optional<Track>& track : placed)
        tracks.push_back(*track);
    return tracks;
}

// Where the elements at paths below the root stand, each the first one there is, read in one
// pass; nothing for text that is not well-formed.
std::optional<std::vector<ElementPlace>> FindElements(const QString& text, const std::vector<QStringList>& paths)
{
    QXmlStreamReader reader(text);
    std::vector<ElementPlace> places(paths.size());
    QStringList open;
    bool rootClosed = false;
    // A tag's '<' is the last before its end: none can stand inside a tag.
    const auto tagStart = [&] { return text.lastIndexOf(u'<', reader.characterOffset() - 1); };
    // Whether the open element is at the first depth levels of path.
    const auto below = [&](const QStringList& path, qsizetype depth) {
        if (open.size() != depth + 1)
            return false;
        for (qsizetype level = 0; level < depth; ++level) {
            if (open.at(level + 1) != path.at(level))
                return false;
        }
        return true;
    };
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            open << reader.name().toString();
            if (StoppedTooDeep(reader, open.size()))
                break;
            for (size_t i = 0; i < paths.size(); ++i) {
                if (places[i].start < 0 && below(paths[i], paths[i].size()))
                    places[i].start = tagStart();
            }
        } else if (reader.isEndElement()) {
            // An element written as <NAME/> has no end tag to put anything before.
            const bool selfClosed = text.mid(reader.characterOffset() - 2, 2) == u"/>";
            for (size_t i = 0; i < paths.size(); ++i) {
                ElementPlace& place = places[i];
                if (place.end < 0 && below(paths[i], paths[i].size()))
                    place.end = reader.characterOffset();
                if (place.parentEnd < 0 && !selfClosed && below(paths[i], paths[i].size() - 1))
                    place.parentEnd = tagStart();
            }
            rootClosed = rootClosed || open.size() == 1;
            open.removeLast();
        }
    }
    if (reader.hasError() || !rootClosed)
        return std::nullopt;
    return places;
}

// One element an output makes its own: the one at path replaced by element, or put at the end
// of its parent where there is none (when add); an empty element removes it.
struct Edit {
    QString element;
    bool add = true;
};

// The text with each edit made, the edits being of the paths places were found for; a path
// without one is left as it is.
QString WithElements(const QString& text, const std::vector<ElementPlace>& places,
                     const std::vector<std::optional<Edit>>& edits)
{
    struct Change {
        qsizetype from;
        qsizetype to;
        size_t edit;
    };
    std::vector<Change> changes;
    for (size_t i = 0; i < edits.size() && i < places.size(); ++i) {
        const ElementPlace& place = places[i];
        if (!edits[i])
            continue;
        if (place.start >= 0)
            changes.push_back({place.start, place.end, i});
        else if (edits[i]->add && place.parentEnd >= 0 && !edits[i]->element.isEmpty())
            changes.push_back({place.parentEnd, place.parentEnd, i});
    }
    // From the end back, each place still where it was found; of two put at one place, the
    // earlier edit comes first.
    std::sort(changes.begin(), changes.end(),
              [](const Change& a, const Change& b) { return a.from != b.from ? a.from > b.from : a.edit > b.edit; });
    QString changed = text;
    for (const Change& change : changes)
        changed.replace(change.from, change.to - change.from, edits[change.edit]->element);
    return changed;
}

QString Element(const QString& name, const QString& value)
{
    return QStringLiteral("<%1>%2</%1>").arg(name, value.toHtmlEscaped());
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

// The TRACK_LIST of the joined file: one track per source, in channel order, each as its
// source's own list gives it.
QString TrackList(std::vector<std::optional<Track>> tracks, const IxmlOutput& output)
{
    QList<int> channels;
    for (int i = 0; i < int(tracks.size()); ++i) {
        std::optional<Track>& track = tracks[size_t(i)];
        if (i < output.names.size() && (!track || track->name.isEmpty())) {
            track = track.value_or(Track{});
            track->name = output.names.at(i);
        }
        // The recorder's number for the track stays what its source says.
        channels << (i < output.trackNumbers.size() ? output.trackNumbers.at(i)
                     : track && track->channel > 0  ? track->channel
                                                    : i + 1);
    }
    // Mono files a DAW wrote each call their track 1: numbers that repeat name no recorder's
    // tracks, and the channels' places stand instead.
    if (QSet<int>(channels.begin(), channels.end()).size() != channels.size()) {
        for (int i = 0; i < int(channels.size()); ++i)
            channels[i] = i + 1;
    }
    QString trackList = QStringLiteral("<TRACK_LIST><TRACK_COUNT>%1</TRACK_COUNT>").arg(tracks.size());
    for (int i = 0; i < int(tracks.size()); ++i)
        trackList += TrackText(channels.at(i), i + 1, tracks[size_t(i)]);
    return trackList + QStringLiteral("</TRACK_LIST>");
}

// The BEXT block: the file's own "bext" fields, as iXML repeats them. Loudness and UMID appear
// only where they are set.
QString BextBlock(const QByteArray& bext)
{
    const std::optional<BextFields> fields = ReadBextFields(bext);
    if (!fields)
        return {};
    QString block =
        QStringLiteral("<BEXT>") + Element(QStringLiteral("BWF_DESCRIPTION"), fields->description)
        + Element(QStringLiteral("BWF_ORIGINATOR"), fields->originator)
        + Element(QStringLiteral("BWF_ORIGINATOR_REFERENCE"), fields->originatorReference)
        + Element(QStringLiteral("BWF_ORIGINATION_DATE"), fields->originationDate)
        + Element(QStringLiteral("BWF_ORIGINATION_TIME"), fields->originationTime)
        + Element(QStringLiteral("BWF_TIME_REFERENCE_LOW"), QString::number(fields->timeReference & 0xFFFFFFFFu))
        + Element(QStringLiteral("BWF_TIME_REFERENCE_HIGH"), QString::number(fields->timeReference >> 32))
        + Element(QStringLiteral("BWF_VERSION"), QString::number(fields->version));
    if (fields->umid.count('\0') != fields->umid.size())
        block += Element(QStringLiteral("BWF_UMID"), QString::fromLatin1(fields->umid.toHex().toUpper()));
    static const char* const kLoudnessNames[] = {"BWF_LOUDNESS_VALUE", "BWF_LOUDNESS_RANGE", "BWF_MAX_TRUE_PEAK_LEVEL",
                                                 "BWF_MAX_MOMENTARY_LOUDNESS", "BWF_MAX_SHORT_TERM_LOUDNESS"};
    for (int i = 0; i < int(fields->loudness.size()); ++i) {
        // Hundredths of a LU or dB.
        if (fields->loudness.at(i) != kLoudnessNotSet)
            block += Element(QLatin1String(kLoudnessNames[i]), QString::number(fields->loudness.at(i) / 100.0, 'f', 2));
    }
    return block + Element(QStringLiteral("BWF_CODING_HISTORY"), QString::fromLatin1(fields->codingHistory))
           + QStringLiteral("</BEXT>");
}

// FILE_SET for one of totalFiles files that together hold a recording, the index-th of them
// (from 0), in the family (the recording) its source named. Its index is a letter: A, B, ...
// Z, AA, AB ...
QString FileSet(const IxmlFacts& source, int totalFiles, int index)
{
    QString letters;
    for (int n = index + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    QString set = QStringLiteral("<FILE_SET>") + Element(QStringLiteral("TOTAL_FILES"), QString::number(totalFiles));
    if (!source.familyUid.isEmpty())
        set += Element(QStringLiteral("FAMILY_UID"), source.familyUid);
    if (!source.familyName.isEmpty())
        set += Element(QStringLiteral("FAMILY_NAME"), source.familyName);
    return set + Element(QStringLiteral("FILE_SET_INDEX"), letters) + QStringLiteral("</FILE_SET>");
}

// HISTORY: the file's own name, and the file it was made from by its original name and its
// identifier, as iXML records a derived file.
QString DerivedHistory(const IxmlFacts& source, const QString& fileName)
{
    QString history = QStringLiteral("<HISTORY>") + Element(QStringLiteral("ORIGINAL_FILENAME"), fileName);
    if (!source.originalFileName.isEmpty())
        history += Element(QStringLiteral("PARENT_FILENAME"), source.originalFileName);
    if (!source.fileUid.isEmpty())
        history += Element(QStringLiteral("PARENT_UID"), source.fileUid);
    return history + QStringLiteral("</HISTORY>");
}

}  // namespace

QByteArray NewFileUid()
{
    return QUuid::createUuid().toByteArray(QUuid::Id128).toUpper();
}

IxmlExcess IxmlExcessOf(const QByteArray& ixml)
{
    if (HasCrowdedElement(ixml))
        return IxmlExcess::TooManyAttributes;
    QXmlStreamReader reader(Unpadded(ixml));
    qsizetype depth = 0;
    while (reader.readNext() != QXmlStreamReader::Invalid && !reader.atEnd()) {
        if (reader.isStartElement() && StoppedTooDeep(reader, ++depth))
            return IxmlExcess::TooDeep;
        if (reader.isEndElement())
            --depth;
    }
    return IxmlExcess::None;
}

IxmlFacts ReadIxmlFacts(const QByteArray& ixml)
{
    IxmlFacts facts;
    if (HasCrowdedElement(ixml))
        return facts;
    QXmlStreamReader reader(Unpadded(ixml));
    QStringList path;
    while (reader.readNext() != QXmlStreamReader::Invalid && !reader.atEnd()) {
        if (reader.isStartElement()) {
            path << reader.name().toString();
            if (StoppedTooDeep(reader, path.size()))
                break;
            // Every field read lies within three levels.
            const QString element = path.size() <= 3 ? path.join(u'/') : QString();
            QString* field = element == u"BWFXML/PROJECT"                     ? &facts.project
                             : element == u"BWFXML/SCENE"                     ? &facts.scene
                             : element == u"BWFXML/TAKE"                      ? &facts.take
                             : element == u"BWFXML/FILE_SET/FAMILY_UID"       ? &facts.familyUid
                             : element == u"BWFXML/FILE_SET/FAMILY_NAME"      ? &facts.familyName
                             : element == u"BWFXML/FILE_UID"                  ? &facts.fileUid
                             : element == u"BWFXML/HISTORY/ORIGINAL_FILENAME" ? &facts.originalFileName
                             : element == u"BWFXML/SPEED/TIMECODE_RATE"       ? &facts.timecodeRate
                                                                              : nullptr;
            if (field) {
                *field = reader.readElementText().trimmed();
                path.removeLast();
            } else if (element == u"BWFXML/SPEED/TIMESTAMP_SAMPLE_RATE") {
                facts.timestampRate = reader.readElementText().trimmed().toUInt();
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

namespace {

// An iXML text that may be spliced, and whether a byte-order mark stood before it.
struct SpliceableText {
    QString text;
    bool marked = false;
};

std::optional<SpliceableText> TextToSplice(const QByteArray& ixml)
{
    QByteArray bytes = Unpadded(ixml);
    // The mark is kept, outside the text that is spliced.
    const bool marked = bytes.startsWith(kUtf8Mark);
    if (marked)
        bytes.remove(0, 3);
    if (HasCrowdedElement(bytes))
        return std::nullopt;
    QString text = QString::fromUtf8(bytes);
    if (!IsSpliceable(bytes, text))
        return std::nullopt;
    return SpliceableText{std::move(text), marked};
}

// What an output makes its own, by its path below the root, in the order it is spliced.
enum SplicedPart { kTrackList, kBext, kFileUid, kFileSet, kHistory, kBitDepth };

const std::vector<QStringList>& SplicedPaths()
{
    static const std::vector<QStringList> paths{
        {QStringLiteral("TRACK_LIST")}, {QStringLiteral("BEXT")},
        {QStringLiteral("FILE_UID")},   {QStringLiteral("FILE_SET")},
        {QStringLiteral("HISTORY")},    {QStringLiteral("SPEED"), QStringLiteral("AUDIO_BIT_DEPTH")}};
    return paths;
}

// What the outputs of one source need of its iXML, read once.
struct SourceReading {
    QByteArray source;
    std::optional<SpliceableText> text;  // nothing where the source is carried as it is
    std::vector<ElementPlace> places;    // of SplicedPaths()
    std::optional<std::vector<Track>> tracks;
    IxmlFacts facts;
};

// The reading of source. The last one is kept: a split makes each of its monos' iXML from one
// source, whose text may run to megabytes, and it is read once, not once a mono.
const SourceReading& ReadingOf(const QByteArray& source)
{
    thread_local SourceReading last;
    if (!last.source.isEmpty() && last.source == source)
        return last;
    last = SourceReading{source, TextToSplice(source), {}, {}, {}};
    std::optional<std::vector<ElementPlace>> places;
    if (last.text)
        places = FindElements(last.text->text, SplicedPaths());
    if (!places) {
        last.text.reset();
        return last;
    }
    last.places = std::move(*places);
    last.tracks = ListedTracks(source);
    last.facts = ReadIxmlFacts(source);
    return last;
}

// The source's text with its TRACK_LIST as trackList (added where it has none, when
// addTracks) and what identifies one file made the output's own: the BEXT block, FILE_UID,
// FILE_SET, HISTORY and SPEED's bit depth.
QByteArray OwnIxml(const SourceReading& source, const QString& trackList, bool addTracks, const QString& fileSet,
                   const QByteArray& bext, std::uint16_t bitDepth, const QString& fileName, const QByteArray& fileUid)
{
    std::vector<std::optional<Edit>> edits(SplicedPaths().size());
    edits[kTrackList] = Edit{trackList, addTracks};
    edits[kBext] = Edit{BextBlock(bext), false};
    edits[kFileUid] = Edit{Element(QStringLiteral("FILE_UID"), QString::fromLatin1(fileUid))};
    edits[kFileSet] = Edit{fileSet, false};
    edits[kHistory] = Edit{DerivedHistory(source.facts, fileName)};
    if (bitDepth > 0)
        edits[kBitDepth] = Edit{Element(QStringLiteral("AUDIO_BIT_DEPTH"), QString::number(bitDepth)), false};
    return (source.text->marked ? QByteArray(kUtf8Mark) : QByteArray())
           + WithElements(source.text->text, source.places, edits).toUtf8();
}

}  // namespace

QByteArray JoinedIxml(const QList<QByteArray>& sources, const IxmlOutput& output)
{
    QByteArray base = KeptChunk(sources);
    if (base.isEmpty())
        return {};
    const SourceReading& source = ReadingOf(base);
    if (!source.text)
        return base;
    std::vector<std::optional<Track>> tracks;
    for (const QByteArray& member : sources)
        tracks.push_back(HalfTrack(member == base ? source.tracks : ListedTracks(member)));
    // Without a list in any source and without names, no track is invented.
    const bool addTracks = !output.names.isEmpty() || std::any_of(tracks.begin(), tracks.end(), [](const auto& track) {
        return track.has_value();
    });
    return OwnIxml(source, TrackList(std::move(tracks), output), addTracks, FileSet(source.facts, 1, 0), output.bext,
                   output.bitDepth, output.fileName, output.fileUid);
}

QList<int> ChannelIndexes(const QByteArray& ixml, int channels)
{
    const std::optional<std::vector<Track>> tracks = ChannelTracks(ListedTracks(ixml), channels);
    QList<int> numbers;
    if (!tracks)
        return numbers;
    for (const Track& track : *tracks)
        numbers << track.channel;
    // Numbers missing or repeated name no recorder's tracks.
    if (numbers.contains(0) || QSet<int>(numbers.begin(), numbers.end()).size() != numbers.size())
        return {};
    return numbers;
}

QByteArray MonoIxml(const QByteArray& source, const IxmlMono& mono)
{
    if (source.isEmpty())
        return {};
    const SourceReading& reading = ReadingOf(source);
    if (!reading.text)
        return source;
    std::optional<Track> track;
    if (const std::optional<std::vector<Track>> tracks = ChannelTracks(reading.tracks, mono.channels))
        track = tracks->at(size_t(mono.channel));
    if (!track || track->name.isEmpty()) {
        track = track.value_or(Track{});
        track->name = mono.name;
    }
    const int number = track->channel > 0 ? track->channel : mono.trackNumber;
    const QString trackList = QStringLiteral("<TRACK_LIST><TRACK_COUNT>1</TRACK_COUNT>") + TrackText(number, 1, track)
                              + QStringLiteral("</TRACK_LIST>");
    return OwnIxml(reading, trackList, true, FileSet(reading.facts, mono.channels, mono.channel), mono.bext,
                   mono.bitDepth, mono.fileName, mono.fileUid);
}

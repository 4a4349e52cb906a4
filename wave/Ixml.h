#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// What the card and the listing show of a take from its iXML chunk, and what names its file;
// empty where it says nothing.
struct IxmlFacts {
    QString project;
    QString scene;
    QString take;
    QString familyUid;  // FILE_SET's: the recording the file is a part of
    QString familyName;
    QString fileUid;           // the file's own identifier
    QString originalFileName;  // HISTORY's: the name the file was made under
    QString timecodeRate;      // "25/1", "30000/1001"
    bool dropFrame = false;
    // The rate the time stamp counts samples at, where it is not the file's (a pull-up
    // recording of 48048 Hz stamped at 48000); 0 when not said.
    std::uint32_t timestampRate = 0;
};

// The most levels of elements an iXML text is read to. Recorders nest a handful; a text nested
// deeper is read as not well-formed, and carried into outputs as it is, unread.
inline constexpr int kDeepestIxml = 64;
// The most attributes one element of an iXML text is read with. Recorders write none; Qt's
// reader checks each against all before it, and a text with more is carried as it is, unread.
inline constexpr int kMostIxmlAttributes = 256;

// How an iXML text goes beyond anything a recorder writes, so that it is not read.
enum class IxmlExcess {
    None,
    TooDeep,            // elements nested deeper than kDeepestIxml
    TooManyAttributes,  // an element with more than kMostIxmlAttributes attributes
};

IxmlExcess IxmlExcessOf(const QByteArray& ixml);

// The facts of an iXML text; nothing for text that is not well-formed XML.
IxmlFacts ReadIxmlFacts(const QByteArray& ixml);

// What the joined file is, for the iXML fields that describe one file.
struct IxmlOutput {
    // Per channel, what its track is called when its source's iXML names none.
    QStringList names;
    // Per channel, the recorder's track number (CHANNEL_INDEX) when the layout knows it.
    QList<int> trackNumbers;
    QByteArray bext;             // the file's own "bext" body, which the BEXT block repeats
    std::uint16_t bitDepth = 0;  // the bits its samples carry
    QString fileName;            // its name as written
    QByteArray fileUid;          // its own identifier
};

// A new file identifier: 32 letters and digits, as recorders write them.
QByteArray NewFileUid();
inline constexpr qsizetype kFileUidLength = 32;

// The iXML of a file joined from sources with these iXML texts, in channel order, any of which
// may be empty: the first one there is, with its TRACK_LIST naming every channel (each track's
// name, function and CHANNEL_INDEX from its own source's list when that lists one track; else
// output.names[i] and output.trackNumbers[i] when given, else the channel's place), and what
// identifies one file made its own: FILE_UID, FILE_SET as one file of its family, HISTORY
// naming where it came from, the BEXT block and SPEED's bit depth as the file holds them.
// Text that is not well-formed, not in UTF-8 or beyond what recorders write (IxmlExcess) is
// carried as it is.
QByteArray JoinedIxml(const QList<QByteArray>& sources, const IxmlOutput& output);

// Per channel of a file of channels, the recorder's track number (CHANNEL_INDEX) that its
// TRACK_LIST gives, found by INTERLEAVE_INDEX; empty unless every channel has its own number.
QList<int> ChannelIndexes(const QByteArray& ixml, int channels);

// What one mono file split from a file of several channels is, for its iXML.
struct IxmlMono {
    int channel = 0;             // its channel's place in the source, from 0
    int channels = 0;            // the source's channels: the files of its set
    int trackNumber = 0;         // its CHANNEL_INDEX where the source's list gives none
    QString name;                // its track's name where the source's list gives none
    QByteArray bext;             // the file's own "bext" body, which the BEXT block repeats
    std::uint16_t bitDepth = 0;  // the bits its samples carry
    QString fileName;            // its name as written
    QByteArray fileUid;          // its own identifier
};

// The iXML of one mono file split from a source with this iXML text: the source's, its
// TRACK_LIST naming the one track (name, function and CHANNEL_INDEX as the source lists the
// channel, INTERLEAVE_INDEX 1), FILE_SET naming it one of the source's channels' files (the
// family kept), and FILE_UID, HISTORY, the BEXT block and the bit depth its own. Empty when the
// source has none; text that is not well-formed, not in UTF-8 or beyond what recorders write
// (IxmlExcess) is carried as it is.
QByteArray MonoIxml(const QByteArray& source, const IxmlMono& mono);

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What the card and the listing show of a take from its iXML chunk; empty where it says nothing.
struct IxmlFacts {
    QString scene;
    QString take;
    QString timecodeRate;  // "25/1", "30000/1001"
    bool dropFrame = false;
};

// The facts of an iXML text; nothing for text that is not well-formed XML.
IxmlFacts ReadIxmlFacts(const QByteArray& ixml);

// The iXML of a file joined from sources with these iXML texts, in channel order, any of which
// may be empty: the first one there is, with its TRACK_LIST naming every channel, each track's
// name and function from its own source's list when that lists one track, else names[i] when
// given; its CHANNEL_INDEX is trackNumbers[i] when given, else the channel's place. Text that
// is not well-formed, or not in UTF-8, is carried as it is; without a track list in any source
// and without names nothing is added.
QByteArray JoinedIxml(const QList<QByteArray>& sources, const QStringList& names = {},
                      const QList<int>& trackNumbers = {});

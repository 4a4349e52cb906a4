#pragma once

#include <QByteArray>
#include <QString>

// What the card and the listing show of a take from its iXML chunk; empty where it says nothing.
struct IxmlFacts {
    QString scene;
    QString take;
    QString timecodeRate;  // "25/1", "30000/1001"
    bool dropFrame = false;
};

// The facts of an iXML text; nothing for text that is not well-formed XML.
IxmlFacts ReadIxmlFacts(const QByteArray& ixml);

// The iXML of a stereo file joined from halves with these iXML texts, either of which may be
// empty: the left's (the right's when only it has one) with its TRACK_LIST naming the two
// channels, each track's name and function from its own half's list when that lists one
// track. Text that is not well-formed, or not in UTF-8, is carried as it is; without a track
// list in either half nothing is added.
QByteArray StereoIxml(const QByteArray& left, const QByteArray& right);

#pragma once

#include <QByteArray>
#include <QStringList>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

// The NAME of each TRACK of an iXML text, by channel ("2=Lav"), as an XML reader finds them;
// count takes TRACK_COUNT.
inline QStringList IxmlTrackNames(const QByteArray& ixml, int* count)
{
    // The chunk's closing zero, when its text is of odd size, is no part of the document.
    QByteArray text = ixml;
    while (text.endsWith('\0'))
        text.chop(1);
    QXmlStreamReader reader(text);
    QStringList names;
    QString channel;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == u"TRACK_COUNT")
            *count = reader.readElementText().toInt();
        else if (reader.name() == u"CHANNEL_INDEX")
            channel = reader.readElementText();
        else if (reader.name() == u"NAME")
            names << channel + u'=' + reader.readElementText();
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return names;
}

#pragma once

#include <QByteArray>
#include <QString>

// What an independent reader (libsndfile) sees in a file.
struct SndfileView {
    bool opened = false;
    int channels = 0;
    int sampleRate = 0;
    int format = 0;  // SF_FORMAT_* major | subtype
    long long frames = 0;
    QByteArray data;  // the sample data as stored
};

SndfileView ReadWithSndfile(const QString& path);

// Writes a mono file with libsndfile: format is an SF_FORMAT_* major format and subtype,
// samples its raw data.
bool WriteWithSndfile(const QString& path, int format, int sampleRate, const QByteArray& samples);

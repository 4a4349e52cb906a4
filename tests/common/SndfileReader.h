#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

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

// What libsndfile reads of a file's "bext" chunk.
struct BroadcastView {
    QByteArray description;
    QByteArray originator;
    QByteArray originatorReference;
    QByteArray date;
    QByteArray time;
    std::uint64_t timeReference = 0;
    int version = 0;
    QByteArray umid;  // all 64 bytes
    std::array<int, 5> loudness{};
    QByteArray codingHistory;
};

// Nothing when libsndfile cannot open the file or finds no "bext" in it.
std::optional<BroadcastView> ReadBroadcastWithSndfile(const QString& path);

// Writes a mono file as WriteWithSndfile does, with a "bext" chunk libsndfile makes of these fields.
bool WriteBroadcastWithSndfile(const QString& path, int format, int sampleRate, const QByteArray& samples,
                               const char* description, std::uint64_t timeReference, const char* codingHistory);

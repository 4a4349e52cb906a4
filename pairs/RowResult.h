#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// What the last run did with a row of the job list.
struct RowResult {
    enum class Kind {
        None,  // no run has reached it since the destination or the run changed
        Processed,
        Failed,
        Cancelled,   // cancelled while it was written: nothing of it is left
        NotWritten,  // the run stopped before it, or the existing file was kept: reason says which
    };
    Kind kind = Kind::None;
    QString writtenPath;               // Processed: the file written, when the user named it
    QString reason;                    // Failed and NotWritten: why
    std::uint64_t clippedSamples = 0;  // Processed: samples beyond full scale, clipped in the conversion to PCM
    // Processed: what the user must know of the file written ("right half padded with 2.00 s
    // of silence", "left half changed since it was listed").
    QStringList notes;

    static RowResult Of(Kind kind) { return {kind, {}, {}, 0, {}}; }
    static RowResult Processed(const QString& writtenPath, std::uint64_t clippedSamples = 0,
                               const QStringList& notes = {})
    {
        return {Kind::Processed, writtenPath, {}, clippedSamples, notes};
    }
    static RowResult Failed(const QString& reason) { return {Kind::Failed, {}, reason, 0, {}}; }
    // "an existing file was kept": the user said No, or asked to keep every existing file.
    static RowResult Kept();
    // "the run was stopped" before it reached the row.
    static RowResult NotReached();

    friend bool operator==(const RowResult&, const RowResult&) = default;
};

// "1,204 samples clipped", the count grouped as every number the program shows.
QString ClippedSamplesText(std::uint64_t count);

// text, followed by the result's notes and how many samples were clipped when there were any:
// "Processed, right half padded with 2.00 s of silence, 3 samples clipped".
QString WithNotes(const QString& text, const RowResult& result);

#pragma once

#include <QString>

// What the last run did with a row of the job list.
struct RowResult {
    enum class Kind {
        None,  // no run has reached it since the destination or the run changed
        Processed,
        Failed,
        Cancelled,   // cancelled while it was written: nothing of it is left
        NotWritten,  // the run stopped before it, or the user kept the existing file
    };
    Kind kind = Kind::None;
    QString writtenPath;  // Processed: the file written, when the user named it
    QString reason;       // Failed: why

    static RowResult Of(Kind kind) { return {kind, {}, {}}; }
    static RowResult Processed(const QString& writtenPath) { return {Kind::Processed, writtenPath, {}}; }
    static RowResult Failed(const QString& reason) { return {Kind::Failed, {}, reason}; }

    friend bool operator==(const RowResult&, const RowResult&) = default;
};

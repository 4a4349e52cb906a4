#pragma once

#include <QString>

#include <optional>

inline constexpr QChar kPathSeparator = u'/';

// The text after the last separator; the whole text when there is none.
QString FileNameOf(const QString& path);

// The text before the last separator; the root keeps its separator; empty when there is none.
QString FolderOf(const QString& path);

// folder + separator + name, without doubling a separator the folder already ends with.
QString JoinPath(const QString& folder, const QString& name);

// path made absolute from the current folder, naming the file the system would: "." and
// doubled separators dropped, but ".." left to the system, which after a symbolic link leads
// elsewhere than the text says. Nothing when path is relative and the system cannot name the
// current folder (deeper than the longest path it names, or removed): error then says why.
std::optional<QString> SystemAbsolutePath(const QString& path, QString* error = nullptr);

// count characters from first, with a negative first or count taken as 0.
QString Mid(const QString& text, qsizetype first, qsizetype count);

bool EndsWithIgnoringCase(const QString& text, QStringView suffix);

// What two spellings of one name share when they differ only in letter case or in Unicode
// normalization (a name copied from macOS is decomposed: "e" and a combining accent).
QString NameKey(const QString& name);

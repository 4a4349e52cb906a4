#pragma once

#include <QSize>
#include <QString>

// The per-user store: QSettings in the native format under "Velmora Software" /
// "Braidwell". Every value is read when it is needed and written only when the
// user has made the choice it records, so each call opens the store anew and a
// value written by another running copy is seen at the next read.

// "File Settings" / "SourceFolder": the folder of the last chosen source file,
// without a trailing "/" except for the root "/". Empty when missing.
QString ReadSourceFolder();
void WriteSourceFolder(const QString& folder);

// "File Settings" / "Destination": the accepted destination, ending with one "/".
// Empty when missing.
QString ReadDestination();
void WriteDestination(const QString& folder);

// "Settings" / "ToolTipOpaque": the tooltip's transparency in percent; 15 when
// missing or not a number.
inline constexpr int kDefaultToolTipOpaque = 15;
int ReadToolTipOpaque();
void WriteToolTipOpaque(int percent);

// "Window" / "Size": the main window's size as the user left it, in device-independent
// pixels; empty when missing or not a size.
QSize ReadWindowSize();
void WriteWindowSize(const QSize& size);

// "Settings" / "KeepMetadata": whether the outputs keep the recordings' metadata (their
// "bext", iXML, tags and cue points, and the valid bits); true when missing.
bool ReadKeepMetadata();
void WriteKeepMetadata(bool keep);

// "Settings" / "ConvertFloatToPcm": whether IEEE float sources are written as 24-bit PCM;
// false when missing.
bool ReadConvertFloatToPcm();
void WriteConvertFloatToPcm(bool convert);

// "Conventions" / key ("dot", "surround", ...): whether the naming convention of that key
// is in force; true when missing.
bool ReadConventionOn(const QString& key);
void WriteConventionOn(const QString& key, bool on);

// "Import Recent Folder List" / "Folder<n>", n from 1: one recent source folder.
// Empty when missing, which means no entry.
QString ReadRecentFolderEntry(int number);
void WriteRecentFolderEntry(int number, const QString& folder);

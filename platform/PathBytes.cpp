/*
 * Converts file names between the system's bytes and QString, and makes them fit to print.
 * ListFolder passes each name through DecodePath: one that converts back to the same bytes is
 * listed with its kind, any other is kept as bytes. VisibleName cuts raw bytes into valid UTF-8
 * sequences and hands each to VisibleText, so both escape control characters alike. No state is
 * kept between calls.
 */
#include "platform/PathBytes.h"

#include <QFile>

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform {
namespace {

void AppendEscaped(QString& text, unsigned byte)
{
    // Padded to two digits, so byte 0x07 gives \x07 and 0xE9 gives \xE9; toUpper applies to the
    // digits alone, and the x stays small.
    text += QStringLiteral("\\x") + QString::number(byte, 16).rightJustified(2, u'0').toUpper();
}

// The length of the valid UTF-8 sequence at p, or 0.
qsizetype Utf8SequenceLength(const char* p, qsizetype left)
{
    const auto lead = static_cast<unsigned char>(*p);
    // The lead byte's high bits tell the length: 0xE9 >> 4 is 0xE, so three bytes. A continuation
    // byte such as 0x80 matches no pattern and gives 0.
    const qsizetype length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
    // Checked before the copy below, which would otherwise read past the end of a name cut off in
    // mid-sequence.
    if (length == 0 || length > left)
        return 0;
    // Overlong forms and surrogates do not survive the way back.
    const QByteArray sequence(p, length);
    const QString decoded = QString::fromUtf8(sequence);
    return decoded.contains(QChar::ReplacementCharacter) || decoded.toUtf8() != sequence ? 0 : length;
}

// Links, and entries of file systems that do not type them (DT_UNKNOWN), are looked at.
EntryKind KindOf(int folder, const dirent& entry)
{
    switch (entry.d_type) {
    case DT_REG: return EntryKind::File;
    case DT_DIR: return EntryKind::Folder;
    case DT_LNK:
    case DT_UNKNOWN: break;
    default: return EntryKind::Other;
    }
    // Flags of 0 follow a link, so one that leads nowhere fails here and becomes Missing.
    struct stat info {};
    if (::fstatat(folder, entry.d_name, &info, 0) != 0)
        return EntryKind::Missing;
    return S_ISREG(info.st_mode) ? EntryKind::File : S_ISDIR(info.st_mode) ? EntryKind::Folder : EntryKind::Other;
}

}  // namespace

std::optional<QString> DecodePath(const QByteArray& bytes)
{
    // Plain ASCII, as most names are, is the same both ways: nothing to check.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    const QString path = QFile::decodeName(bytes);
    if (QFile::encodeName(path) != bytes)
        return std::nullopt;
    return path;
}

QString VisibleText(const QString& text)
{
    QString visible;
    visible.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n')
            visible += QStringLiteral("\\n");
        else if (u == u'\r')
            visible += QStringLiteral("\\r");
        else if (u == u'\t')
            visible += QStringLiteral("\\t");
        else if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0))
            AppendEscaped(visible, u);
        else
            visible += c;
    }
    return visible;
}

QString VisibleName(const QByteArray& bytes)
{
    QString visible;
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype length = Utf8SequenceLength(bytes.constData() + at, bytes.size() - at);
        if (length == 0) {
            AppendEscaped(visible, static_cast<unsigned char>(bytes[at]));
            // Only one byte is skipped, as the next may start a valid character: in "Caf\xE9
            // L.wav" the E9 claims three bytes, fails with the space and L, and both of those are
            // then read normally.
            ++at;
            continue;
        }
        visible += VisibleText(QString::fromUtf8(bytes.constData() + at, length));
        at += length;
    }
    return visible;
}

FolderEntries ListFolder(const QString& folder)
{
    FolderEntries entries;
    DIR* directory = ::opendir(QFile::encodeName(folder).constData());
    if (!directory)
        return entries;
    // Set once the folder opens, which tells an empty folder from an unreadable one.
    entries.listed = true;
    while (const dirent* entry = ::readdir(directory)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        if (const std::optional<QString> decoded = DecodePath(name)) {
            // A name and its kind are added together, or the two lists would no longer match by
            // index.
            entries.names << *decoded;
            entries.kinds << KindOf(::dirfd(directory), *entry);
        } else {
            entries.undecodable << name;
        }
    }
    ::closedir(directory);
    return entries;
}

}  // namespace platform

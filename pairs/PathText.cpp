#include "pairs/PathText.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

QString FileNameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(kPathSeparator) + 1);
}

QString FolderOf(const QString& path)
{
    const qsizetype last = path.lastIndexOf(kPathSeparator);
    if (last < 0)
        return {};
    // A file in the root: the folder is the root itself.
    return path.left(last == 0 ? 1 : last);
}

QString JoinPath(const QString& folder, const QString& name)
{
    if (folder.endsWith(kPathSeparator))
        return folder + name;
    return folder + kPathSeparator + name;
}

QString SystemAbsolutePath(const QString& path)
{
    QString absolute = QDir::current().absoluteFilePath(path);
    if (!absolute.split(kPathSeparator).contains(QStringLiteral("..")))
        return QDir::cleanPath(absolute);
    // The folder as the system resolves it, links and all; a path to nothing stays as given,
    // for the system to say so.
    const QString name = FileNameOf(absolute);
    const QString folder = name == u".." ? absolute : FolderOf(absolute);
    const QString real = QFileInfo(folder).canonicalFilePath();
    if (real.isEmpty())
        return absolute;
    return name == u".." ? real : JoinPath(real, name);
}

QString Mid(const QString& text, qsizetype first, qsizetype count)
{
    if (first < 0)
        first = 0;
    if (count < 0)
        count = 0;
    if (first >= text.size())
        return {};
    return text.mid(first, count);
}

bool EndsWithIgnoringCase(const QString& text, QStringView suffix)
{
    return text.endsWith(suffix, Qt::CaseInsensitive);
}

QString NameKey(const QString& name)
{
    // Plain ASCII is its own normal form: most names skip the costly normalization.
    const bool ascii = std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; });
    return (ascii ? name : name.normalized(QString::NormalizationForm_C)).toCaseFolded();
}

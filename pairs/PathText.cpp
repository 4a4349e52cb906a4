#include "pairs/PathText.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>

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

std::optional<QString> SystemAbsolutePath(const QString& path, QString* error)
{
    // Qt takes a current folder that the system cannot name for the root: a relative path
    // would lead elsewhere.
    char current[PATH_MAX];
    if (QDir::isRelativePath(path) && !::getcwd(current, sizeof current)) {
        // ERANGE: longer than the longest path the system takes.
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno == ERANGE ? ENAMETOOLONG : errno));
        return std::nullopt;
    }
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
    // Plain ASCII is its own normal form, and folds as it lowers (A-Z alone): most names skip the
    // costly normalization and folding, and a name without capitals is its own key.
    const auto capital = [](QChar c) { return c >= u'A' && c <= u'Z'; };
    bool capitals = false;
    for (const QChar c : name) {
        if (c.unicode() >= 0x80)
            return name.normalized(QString::NormalizationForm_C).toCaseFolded();
        capitals = capitals || capital(c);
    }
    if (!capitals)
        return name;
    QString key = name;
    for (QChar& c : key) {
        if (capital(c))
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return key;
}

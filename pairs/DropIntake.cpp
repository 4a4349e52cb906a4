#include "pairs/DropIntake.h"

#include "pairs/PathText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

constexpr int kMostLinkHops = 40;
constexpr qint64 kLargestDesktopFile = 64 * 1024;

// Follows a chain of symbolic links; the path itself when it is none.
QString FollowSymLinks(QString path)
{
    for (int hop = 0; hop < kMostLinkHops; ++hop) {
        const QFileInfo info(path);
        if (!info.isSymLink())
            return path;
        path = info.symLinkTarget();
    }
    return path;
}

// The local target of a freedesktop link file (Type=Link, URL=file://...); empty when
// the file is no such link.
QString DesktopLinkTarget(const QString& path)
{
    QFile file(path);
    if (file.size() > kLargestDesktopFile || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    bool inEntry = false;
    bool isLink = false;
    QString target;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntry)
            continue;
        if (line == QLatin1String("Type=Link"))
            isLink = true;
        else if (line.startsWith(QLatin1String("URL=")))
            target = QUrl(line.mid(4)).isLocalFile() ? QUrl(line.mid(4)).toLocalFile() : QString();
    }
    return isLink ? target : QString();
}

// False when the folder holds none.
bool AddLeftHalvesOfFolder(const QString& folder, QStringList& paths)
{
    const QStringList names = QDir(folder).entryList({QStringLiteral("* L.wav")}, QDir::Files | QDir::Hidden,
                                                     QDir::Name);
    for (const QString& name : names)
        paths << JoinPath(folder, name);
    return !names.isEmpty();
}

QString WhyRefused(const QString& item, const QString& target)
{
    if (!QFileInfo(item).isSymLink() && !QFileInfo::exists(item))
        return QStringLiteral("does not exist");
    if (!QFileInfo::exists(target))
        return QStringLiteral("leads to %1, which does not exist").arg(target);
    return QStringLiteral("is not a WAV file, a folder or a link to one");
}

}  // namespace

DropIntake CollectDroppedPaths(const QStringList& items)
{
    DropIntake intake;
    for (const QString& item : items) {
        QString path = FollowSymLinks(item);
        if (QFileInfo(path).isDir()) {
            if (!AddLeftHalvesOfFolder(path, intake.paths))
                intake.foldersWithoutLeftHalves << path;
            continue;
        }
        if (EndsWithIgnoringCase(path, u".desktop")) {
            const QString target = DesktopLinkTarget(path);
            if (!target.isEmpty())
                path = FollowSymLinks(target);
        }
        if (EndsWithIgnoringCase(path, u".wav"))
            intake.paths << path;
        else
            intake.refused << RefusedItem{item, WhyRefused(item, path)};
    }
    return intake;
}

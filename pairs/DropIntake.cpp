#include "pairs/DropIntake.h"

#include "pairs/PairEntry.h"
#include "pairs/PathText.h"
#include "pairs/SourceCache.h"
#include "platform/PathBytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>

namespace {

// Translators see this file's texts under this name.
struct DropIntakeText {
    Q_DECLARE_TR_FUNCTIONS(DropIntakeText)
};

constexpr int kMostLinkHops = 40;
constexpr qint64 kLargestDesktopFile = qint64(64) * 1024;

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
    // A pipe or a device of that name would hold the read for ever.
    if (!QFileInfo(path).isFile() || file.size() > kLargestDesktopFile
        || !file.open(QIODevice::ReadOnly | QIODevice::Text))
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

// Files named like a recorder's tracks that show no take of one recording are passed over in a
// folder: numbered songs, a lone "H_1.wav". Decided once a take, in verdicts.
bool IsUncorroboratedTrack(const QString& path, int convention, const ConventionChoice& conventions, SourceCache& cache,
                           QHash<QString, bool>& verdicts)
{
    if (NamingConventions().at(size_t(convention)).kind != ConventionKind::Tracks)
        return false;
    PairEntry row;
    row.InitFromPath(path, conventions);
    const QString take = row.TakeKey();
    if (const auto known = verdicts.constFind(take); known != verdicts.cend())
        return *known;
    row.FindPartners(cache);
    const SetShape shape = ShapeOf(row);
    const bool uncorroborated = shape == SetShape::OneTrack || shape == SetShape::NotOneRecording;
    verdicts.insert(take, uncorroborated);
    return uncorroborated;
}

// False when the folder holds none, refused ones included.
bool AddTakesOfFolder(const QString& folder, const ConventionChoice& conventions, DropIntake& intake)
{
    const platform::FolderEntries entries = platform::ListFolder(folder);
    SourceCache cache;
    QHash<QString, bool> verdicts;
    QStringList names;
    for (qsizetype i = 0; i < entries.names.size(); ++i) {
        const QString& name = entries.names[i];
        const QString path = JoinPath(folder, name);
        // Every member of a take that a convention in force names: a pair's halves, stems, tracks.
        if (entries.kinds[i] != platform::EntryKind::File || !EndsWithIgnoringCase(name, u".wav"))
            continue;
        const int convention = ConventionOf(path, conventions);
        if (convention >= 0 && !IsUncorroboratedTrack(path, convention, conventions, cache, verdicts))
            names << name;
    }
    names.sort();
    for (const QString& name : std::as_const(names)) {
        intake.paths << JoinPath(folder, name);
        intake.fromFolders.insert(intake.paths.back());
    }
    bool refusedAny = false;
    QList<QByteArray> undecodable = entries.undecodable;
    std::sort(undecodable.begin(), undecodable.end());
    for (const QByteArray& name : std::as_const(undecodable)) {
        const QString lossy = QString::fromUtf8(name);
        if (EndsWithIgnoringCase(lossy, u".wav") && ConventionOf(JoinPath(folder, lossy), conventions) >= 0) {
            intake.refused << UndecodableItem(QFile::encodeName(JoinPath(folder, QString())) + name);
            refusedAny = true;
        }
    }
    return !names.isEmpty() || refusedAny;
}

// Why a named file is not there, with the system's reason; nothing when it is.
std::optional<QString> WhyMissing(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) == 0)
        return std::nullopt;
    if (errno == ENOENT)
        return DropIntakeText::tr("does not exist");
    return DropIntakeText::tr("cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
}

QString WhyRefused(const QString& item, const QString& target)
{
    if (!QFileInfo(item).isSymLink() && !QFileInfo::exists(item))
        return DropIntakeText::tr("does not exist");
    if (!QFileInfo::exists(target))
        return DropIntakeText::tr("leads to %1, which does not exist").arg(target);
    if (!QFileInfo(target).isFile() && !QFileInfo(target).isDir())
        return DropIntakeText::tr("is not a file but a pipe, a socket or a device");
    return DropIntakeText::tr("is not a WAV file, a folder or a link to one");
}

}  // namespace

RefusedItem UnresolvableItem(const QString& item, const QString& error)
{
    return {item, DropIntakeText::tr("cannot be found: the system cannot name the working folder (%1); give the full "
                                     "path")
                      .arg(error)};
}

RefusedItem UndecodableItem(const QByteArray& item)
{
    return {platform::VisibleName(item), DropIntakeText::tr("cannot be read: its name is not valid UTF-8; rename it"),
            true};
}

DropIntake CollectDroppedPaths(const QStringList& items, const ConventionChoice& conventions)
{
    DropIntake intake;
    for (const QString& item : items) {
        // A link named as a WAV file counts under its own name, its partner beside it: users
        // make such links to give recorders' files names that pair.
        if (QFileInfo(item).isSymLink() && EndsWithIgnoringCase(item, u".wav") && QFileInfo(item).isFile()) {
            intake.paths << item;
            continue;
        }
        QString path = FollowSymLinks(item);
        if (QFileInfo(path).isDir()) {
            if (!AddTakesOfFolder(path, conventions, intake))
                intake.foldersWithoutTakes << path;
            continue;
        }
        if (EndsWithIgnoringCase(path, u".desktop")) {
            const QString target = DesktopLinkTarget(path);
            if (!target.isEmpty())
                path = FollowSymLinks(target);
        }
        if (EndsWithIgnoringCase(path, u".wav")) {
            // A name that no convention takes would be said as such; that the file is not there
            // comes first. A missing half of a pair is said by its row, beside its partner.
            if (ConventionOf(path, conventions) < 0)
                if (const std::optional<QString> missing = WhyMissing(path)) {
                    intake.refused << RefusedItem{item, *missing};
                    continue;
                }
            intake.paths << path;
        } else
            intake.refused << RefusedItem{item, WhyRefused(item, path)};
    }
    return intake;
}

#include "pairs/SourceCache.h"

#include "pairs/PathText.h"

#include <QDir>

const WaveInfo& SourceCache::Facts(const QString& path)
{
    const platform::FileStamp stamp = platform::StampOf(path);
    auto found = m_facts.find(path);
    if (found != m_facts.end() && found->stamp == stamp)
        return found->info;
    m_reader.SetFileName(path);
    return m_facts.insert(path, Entry{stamp, m_reader.Info()})->info;
}

QStringList SourceCache::FindIgnoringCase(const QString& path)
{
    if (platform::PathExists(path))
        return {path};
    const QString folder = FolderOf(path);
    QStringList names = Listing(folder).values(NameKey(FileNameOf(path)));
    names.sort();
    QStringList paths;
    for (const QString& name : std::as_const(names))
        paths << JoinPath(folder, name);
    return paths;
}

bool SourceCache::ListedIgnoringCase(const QString& path)
{
    return Listing(FolderOf(path)).contains(NameKey(FileNameOf(path)));
}

QStringList SourceCache::NamesIn(const QString& folder)
{
    QStringList names = Listing(folder).values();
    names.sort();
    return names;
}

const SourceCache::FolderListing& SourceCache::Listing(const QString& folder)
{
    auto found = m_folders.find(folder);
    if (found != m_folders.end())
        return *found;
    FolderListing listing;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        listing.insert(NameKey(name), name);
    return *m_folders.insert(folder, listing);
}

/*
 * Answers questions about files from memory, going to the disk as seldom as it can. Each folder is
 * listed once, its names held under their NameKey, and the searches by name work on that listing.
 * Wave facts are kept apart from the listings and outlive them. StartLook begins a new look:
 * listings are dropped, while facts stay and are checked against the file's stamp at their next
 * use.
 */
#include "pairs/SourceCache.h"

#include "pairs/PathText.h"

#include <algorithm>

const WaveInfo& SourceCache::Facts(const QString& path)
{
    auto found = m_facts.find(path);
    if (found != m_facts.end() && found->look == m_look)
        return found->info;
    // Seen in an earlier look: read again only when it changed.
    if (found != m_facts.end() && platform::StampOf(path) == found->stamp) {
        // Marks the entry as checked, so further calls in this look skip the stamp as well.
        found->look = m_look;
        return found->info;
    }
    // What the listing shows as a regular file is opened without a look first.
    const FolderListing& listing = Listing(FolderOf(path));
    m_reader.SetListedAsFile(listing.KindOf(FileNameOf(path)) == platform::EntryKind::File);
    m_reader.SetFileName(path);
    const WaveInfo& info = m_reader.Info();
    // A file that could not be opened has no stamp: it is looked at again in the next look.
    const platform::FileStamp stamp = info.stamp.exists ? info.stamp : platform::StampOf(path);
    return m_facts.insert(path, Entry{stamp, info, m_look})->info;
}

// An exact spelling wins alone, even beside others. Otherwise each spelling is returned: asked for
// "Mix.R.wav" where "mix.r.wav" and "MIX.R.WAV" exist, it gives both, and more than one path means
// the name is ambiguous.
QStringList SourceCache::FindIgnoringCase(const QString& path)
{
    const FolderListing& listing = Listing(FolderOf(path));
    // A folder that cannot be listed may still let its files be opened by name.
    if (!listing.listed)
        return platform::PathExists(path) ? QStringList{path} : QStringList{};
    // Its own name, a link that leads nowhere too.
    if (listing.KindOf(FileNameOf(path)))
        return {path};
    const QString folder = FolderOf(path);
    QStringList names = listing.FilesNamed(NameKey(FileNameOf(path)));
    names.sort();
    QStringList paths;
    for (const QString& name : std::as_const(names))
        paths << JoinPath(folder, name);
    return paths;
}

bool SourceCache::ListedIgnoringCase(const QString& path)
{
    return !Listing(FolderOf(path)).FilesNamed(NameKey(FileNameOf(path))).isEmpty();
}

// The endings are appended as they are, so they must already be in NameKey form: prefix "Mix" with
// ".r.wav" looks up "mix.r.wav", but ".R.wav" could match no key.
bool SourceCache::ListedIgnoringCase(const QString& folder, const QString& prefix, const QStringList& endings)
{
    const FolderListing& listing = Listing(folder);
    // One key, its ending replaced in place: no string made for each ending.
    QString key = NameKey(prefix);
    const qsizetype start = key.size();
    return std::any_of(endings.begin(), endings.end(), [&](const QString& ending) {
        key.resize(start);
        key += ending;
        return !listing.FilesNamed(key).isEmpty();
    });
}

// Errs towards yes: a folder that cannot be listed rules nothing out, and a subfolder of that name
// counts too.
bool SourceCache::MayBeTaken(const QString& path)
{
    const FolderListing& listing = Listing(FolderOf(path));
    return !listing.listed || listing.names.contains(NameKey(FileNameOf(path)));
}

QStringList SourceCache::NamesIn(const QString& folder)
{
    QStringList names;
    for (const ListedName& listed : Listing(folder).names) {
        if (listed.kind != platform::EntryKind::Folder)
            names << listed.name;
    }
    names.sort();
    return names;
}

QStringList SourceCache::NamesStartingWith(const QString& folder, const QString& prefix)
{
    FolderListing& listing = Listing(folder);
    // Sorted at the first prefix search of a folder and kept with its listing, so later searches
    // need no new sort.
    if (!listing.sortedMade) {
        listing.sorted.reserve(size_t(listing.names.size()));
        for (auto it = listing.names.cbegin(); it != listing.names.cend(); ++it)
            listing.sorted.emplace_back(it.key(), it.value());
        std::sort(listing.sorted.begin(), listing.sorted.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        listing.sortedMade = true;
    }
    const QString key = NameKey(prefix);
    // Keys sharing a prefix stand together: for "Mix" among "abc.wav", "mix.l.wav", "mix.r.wav"
    // and "song.wav", the search lands on "mix.l.wav" and the loop stops at "song.wav".
    auto it = std::lower_bound(listing.sorted.cbegin(), listing.sorted.cend(), key,
                               [](const auto& entry, const QString& wanted) { return entry.first < wanted; });
    QStringList names;
    for (; it != listing.sorted.cend() && it->first.startsWith(key); ++it) {
        if (it->second.kind != platform::EntryKind::Folder)
            names << it->second.name;
    }
    return names;
}

// Ends the life of references that Listing gave out.
void SourceCache::StartLook()
{
    m_folders.clear();
    ++m_look;
}

SourceCache::FolderListing& SourceCache::Listing(const QString& folder)
{
    auto found = m_folders.find(folder);
    if (found != m_folders.end())
        return *found;
    // A failed listing is stored too, so the folder is not tried again before the next look.
    const platform::FolderEntries entries = platform::ListFolder(folder);
    FolderListing listing;
    listing.listed = entries.listed;
    listing.names.reserve(entries.names.size());
    for (qsizetype i = 0; i < entries.names.size(); ++i)
        listing.names.insert(NameKey(entries.names[i]), {entries.names[i], entries.kinds[i]});
    return *m_folders.insert(folder, listing);
}

// Compares the exact spelling among names sharing a key; one that differs only in case gives
// nothing.
std::optional<platform::EntryKind> SourceCache::FolderListing::KindOf(const QString& name) const
{
    const QString key = NameKey(name);
    for (auto it = names.constFind(key); it != names.cend() && it.key() == key; ++it) {
        if (it->name == name)
            return it->kind;
    }
    return std::nullopt;
}

QStringList SourceCache::FolderListing::FilesNamed(const QString& key) const
{
    QStringList files;
    for (auto it = names.constFind(key); it != names.cend() && it.key() == key; ++it) {
        if (it->kind != platform::EntryKind::Folder)
            files << it->name;
    }
    return files;
}

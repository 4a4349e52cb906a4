#include "platform/Leftovers.h"

#include "platform/HiddenName.h"
#include "platform/PathBytes.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The oldest file systems keep times in steps of two seconds (FAT).
constexpr time_t kTimeStep = 2;

// A split's record: this line, then for each mono its inode, size and time of last change in
// decimal, each followed by a blank, then its file name and a zero byte.
constexpr char kRecordHeader[] = "braidwell split 1\n";
// A WAV file has at most this many channels; a record is read only up to what that many take.
constexpr qsizetype kMostRecordedMonos = 65535;
constexpr qsizetype kLargestRecordEntry = 3 * 21 + NAME_MAX + 1;
constexpr qsizetype kLargestRecord = qsizetype(sizeof kRecordHeader) + kMostRecordedMonos * kLargestRecordEntry;

bool ProcessIsGone(qint64 pid)
{
    if (pid == qint64(::getpid()) || pid != qint64(pid_t(pid)))
        return false;
    // EPERM: it lives, as another user's.
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// Opened to see whether a live process holds its lock; it must be a plain file.
struct Opened {
    int fd = -1;
    struct stat info {};
    explicit Opened(const QByteArray& path)
        : fd(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC))
    {
        if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
            ::close(fd);
            fd = -1;
        }
    }
    ~Opened()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;

    // Free unless a process holds the lock; a file system without locks leaves the process alone to tell.
    bool Unlocked() const { return ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK; }
};

// A name of a file in a folder, and nothing else.
bool IsFileName(const QByteArray& name)
{
    return !name.isEmpty() && name.size() <= NAME_MAX && !name.contains('/') && !name.contains('\0') && name != "."
           && name != "..";
}

// The file name a claim's note holds, when it is one name of this folder.
QByteArray ClaimedName(int note)
{
    char text[NAME_MAX + 1];
    const ssize_t length = ::pread(note, text, sizeof text, 0);
    if (length <= 0 || length > NAME_MAX)
        return {};
    QByteArray name(text, length);
    return IsFileName(name) ? name : QByteArray();
}

// Decimal digits alone, of a number that fits 64 bits.
std::optional<quint64> ParseDigits(const QByteArray& text)
{
    if (text.isEmpty() || text.size() > 20
        || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    bool read = false;
    const quint64 number = text.toULongLong(&read);
    return read ? std::optional<quint64>(number) : std::nullopt;
}

// The same with a minus first where it is negative (a time before 1970), that fits a signed 64 bits.
std::optional<qint64> ParseSigned(const QByteArray& text)
{
    const bool negative = text.startsWith('-');
    const std::optional<quint64> magnitude = ParseDigits(negative ? text.mid(1) : text);
    if (!magnitude || *magnitude > quint64(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return negative ? -qint64(*magnitude) : qint64(*magnitude);
}

// The monos a split's record names; nothing when it is no whole record as this program writes them.
std::optional<QList<RecordedMono>> ParseRecord(const QByteArray& bytes)
{
    const auto headerSize = qsizetype(sizeof kRecordHeader - 1);
    if (!bytes.startsWith(kRecordHeader) || bytes.size() == headerSize || !bytes.endsWith('\0'))
        return std::nullopt;
    const QList<QByteArray> entries = bytes.mid(headerSize).chopped(1).split('\0');
    if (entries.size() > kMostRecordedMonos)
        return std::nullopt;
    QList<RecordedMono> monos;
    for (const QByteArray& entry : entries) {
        const qsizetype first = entry.indexOf(' ');
        const qsizetype second = first < 0 ? -1 : entry.indexOf(' ', first + 1);
        const qsizetype third = second < 0 ? -1 : entry.indexOf(' ', second + 1);
        if (third < 0)
            return std::nullopt;
        const std::optional<quint64> inode = ParseDigits(entry.left(first));
        const std::optional<qint64> size = ParseSigned(entry.mid(first + 1, second - first - 1));
        const std::optional<qint64> modified = ParseSigned(entry.mid(second + 1, third - second - 1));
        const QByteArray name = entry.mid(third + 1);
        if (!inode || !size || *size < 0 || !modified || !IsFileName(name))
            return std::nullopt;
        monos.push_back({QFile::decodeName(name), {*inode, *size, *modified}});
    }
    return monos;
}

// The whole of a file that holds at most most bytes; nothing when it holds more or cannot be read.
std::optional<QByteArray> ReadWhole(int fd, qint64 size, qsizetype most)
{
    if (size < 0 || size > most)
        return std::nullopt;
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t now = ::pread(fd, bytes.data() + done, size_t(bytes.size() - done), off_t(done));
        if (now < 0 && errno == EINTR)
            continue;
        if (now <= 0)
            return std::nullopt;
        done += now;
    }
    return bytes;
}

// Whether the file named in folder is still the mono that was recorded.
bool StillRecorded(const QByteArray& folder, const RecordedMono& mono)
{
    return WrittenFileAt(folder + '/' + QFile::encodeName(mono.name)) == mono.file;
}

}  // namespace

Leftovers FindLeftovers(const QString& folder)
{
    Leftovers found;
    found.folder = folder;
    const QByteArray path = QFile::encodeName(folder);
    DIR* listing = ::opendir(path.constData());
    if (!listing)
        return found;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        const std::optional<hidden::Parsed> parsed = hidden::Parse(name);
        if (!parsed || parsed->host != hidden::HostTag() || !ProcessIsGone(parsed->pid))
            continue;
        const QByteArray full = path + '/' + name;
        const Opened file(full);
        if (file.fd < 0 || !file.Unlocked())
            continue;
        if (parsed->kind == hidden::Kind::Unfinished) {
            found.unfinished << full;
            continue;
        }
        if (parsed->kind == hidden::Kind::SplitRecord) {
            // A record this program did not write names nothing to remove.
            found.splitRecords << full;
            const std::optional<QByteArray> bytes = ReadWhole(file.fd, file.info.st_size, kLargestRecord);
            const std::optional<QList<RecordedMono>> monos = bytes ? ParseRecord(*bytes) : std::nullopt;
            for (const RecordedMono& mono : monos.value_or(QList<RecordedMono>())) {
                if (StillRecorded(path, mono))
                    found.splitMonos << mono;
            }
            continue;
        }
        found.notes << full;
        // The claim was made after its note; an empty file of that name from before is the user's.
        const QByteArray claimed = ClaimedName(file.fd);
        struct stat claim {};
        if (!claimed.isEmpty() && ::lstat((path + '/' + claimed).constData(), &claim) == 0 && S_ISREG(claim.st_mode)
            && claim.st_size == 0 && claim.st_mtime + kTimeStep >= file.info.st_mtime)
            found.claimedNames << QFile::decodeName(claimed);
    }
    ::closedir(listing);
    return found;
}

bool Leftovers::Frees(const QString& fileName) const
{
    return claimedNames.contains(fileName)
           || std::any_of(splitMonos.begin(), splitMonos.end(),
                          [&](const RecordedMono& mono) { return mono.name == fileName; });
}

LeftoverCount RemoveLeftovers(const Leftovers& leftovers)
{
    const QByteArray folder = QFile::encodeName(leftovers.folder);
    LeftoverCount removed;
    // The monos before their records: a run stopped in between, or a mono that stays, finds them again.
    bool everyMonoGone = true;
    for (const RecordedMono& mono : leftovers.splitMonos) {
        if (!StillRecorded(folder, mono))
            continue;
        if (Unlink(folder + '/' + QFile::encodeName(mono.name)))
            ++removed.monos;
        else
            everyMonoGone = everyMonoGone && errno == ENOENT;
    }
    if (everyMonoGone) {
        for (const QByteArray& record : leftovers.splitRecords)
            Unlink(record);
    }
    // The claims before their notes: a run stopped in between finds the claims again.
    for (const QString& name : leftovers.claimedNames) {
        const QByteArray path = folder + '/' + QFile::encodeName(name);
        struct stat claim {};
        if (::lstat(path.constData(), &claim) == 0 && S_ISREG(claim.st_mode) && claim.st_size == 0 && Unlink(path))
            ++removed.files;
    }
    for (const QByteArray& note : leftovers.notes)
        Unlink(note);
    for (const QByteArray& unfinished : leftovers.unfinished) {
        if (Unlink(unfinished))
            ++removed.files;
    }
    if (removed.files > 0 || removed.monos > 0)
        SyncFolder(folder);
    return removed;
}

bool SplitRecord::Fail(const QByteArray& path)
{
    m_errorNumber = errno;
    m_error = tr("the record of its monos %1 could not be written: %2")
                  .arg(VisibleText(QFile::decodeName(path)), QString::fromLocal8Bit(std::strerror(m_errorNumber)));
    return false;
}

bool SplitRecord::Write(const std::vector<Mono>& monos)
{
    QMap<QByteArray, QByteArray> records;  // folder: record
    for (const Mono& mono : monos) {
        const QFileInfo info(mono.path);
        QByteArray& record = records[QFile::encodeName(info.path())];
        if (record.isEmpty())
            record = kRecordHeader;
        record += QByteArray::number(mono.file.inode) + ' ' + QByteArray::number(mono.file.size) + ' '
                  + QByteArray::number(mono.file.modified) + ' ' + QFile::encodeName(info.fileName()) + '\0';
    }
    for (auto record = records.cbegin(); record != records.cend(); ++record) {
        int fd = -1;
        QByteArray path;
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            path = hidden::NewStem(record.key()) + hidden::kSplitSuffix;
            fd = ::open(path.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
            if (fd < 0 && errno != EEXIST)
                return Fail(path);
        }
        if (fd < 0)
            return Fail(path);
        m_paths << path;
        // On the device before any mono takes its name; closed, as a share removes no open file.
        const bool whole = WriteAll(fd, record.value().constData(), record.value().size()) && ::fdatasync(fd) == 0;
        const int error = errno;
        if (::close(fd) != 0 || !whole) {
            if (!whole)
                errno = error;
            return Fail(path);
        }
        if (!SyncFolder(record.key()))
            return Fail(path);
    }
    return true;
}

bool SplitRecord::Remove()
{
    bool removed = true;
    for (const QByteArray& path : std::as_const(m_paths)) {
        if (!RemoveHiddenFile(path) || !SyncFolder(path.left(path.lastIndexOf('/'))))
            removed = false;
    }
    m_paths.clear();
    return removed;
}

}  // namespace platform

#pragma once

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace platform {

// How a finished file takes its name without replacing a file it may not, strongest first.
enum class CommitMeans {
    UnnamedLink,      // written with no name (O_TMPFILE), then linked in by name
    NoReplaceRename,  // written under a hidden name, renamed with RENAME_NOREPLACE
    HardLink,         // written under a hidden name, a second link made, the hidden one removed
    Claim,            // the name claimed by a new empty file (O_EXCL), the hidden file renamed over it
};

// What a finished file is on disk, kept as it takes its name: a file put under that name since
// differs in one of these. Not the device: a FUSE volume has a new number at each mount.
struct WrittenFile {
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modified = 0;  // nanoseconds since the epoch
    bool operator==(const WrittenFile&) const = default;
};

// The plain file that path names, a link not followed; nothing when there is none.
std::optional<WrittenFile> WrittenFileAt(const QByteArray& path);

// Writes all of size bytes to fd; false with errno when it cannot: a full disk first takes part
// of a write without an error, and the next try at the rest says why.
bool WriteAll(int fd, const char* data, qint64 size);

// Puts the names in folder on the device; also true where a folder cannot be synced on its own.
bool SyncFolder(const QByteArray& folder);

// Removes the name path, again where a signal interrupts it or a share still holds the file a
// moment after its close; whether it did, else errno says why.
bool Unlink(const QByteArray& path);

// Removes a hidden file of this run; whether it is gone. One that cannot be removed is said,
// and left for the next run into its folder (Leftovers.h).
bool RemoveHiddenFile(const QByteArray& path);

// A new file written under no name of its own (or a hidden temporary one) in the folder
// of its final name, which it takes only when it is complete. Until then no other file is
// touched; a file that is never committed leaves nothing behind, and one left by a process
// that was killed is found by the next run (Leftovers.h). A share cannot rename or remove a file
// that is open (Windows' semantics): each file is closed before it is renamed, linked by name or
// removed, and a closed hidden file is kept from other runs by the live process its name holds.
class OutputFile {
    Q_DECLARE_TR_FUNCTIONS(OutputFile)

public:
    // Unnamed: O_TMPFILE, linked in by name at the end. Named: a hidden temporary file,
    // for file systems without O_TMPFILE. Automatic tries the first, then the second.
    enum class Temporary { Automatic, Named };
    enum class CommitResult { Committed, NameTaken, Failed };

    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the temporary file in the folder of path.
    bool Open(const QString& path, Temporary temporary = Temporary::Automatic);
    bool IsOpen() const { return m_fd >= 0; }
    int Handle() const { return m_fd; }

    // Writes all of size bytes (WriteAll), or fails with the system's reason.
    bool Write(const char* data, qint64 size) { return WriteAll(m_fd, data, size) || Fail(); }

    // Puts the data on the device, where Commit would otherwise, and closes a file written under
    // a hidden name, which a share renames only then; an unnamed file stays open, as it is linked
    // in by its descriptor. No more writes.
    bool Finish();
    // What the finished file is; nothing when that cannot be told.
    std::optional<WrittenFile> Written() const;

    // Puts the data on the device, then gives the file the name path, and puts the name on
    // the device too. replace: an existing file of that name is replaced in one step, keeping
    // its permissions; otherwise an existing file is left as it is and the result is
    // NameTaken, with this file kept for another commit or a discard.
    CommitResult Commit(const QString& path, bool replace);
    // Removes the file unless it was committed.
    void Discard();

    // The system's reason for the last failure.
    QString ErrorString() const { return m_error; }
    // Its errno.
    int ErrorNumber() const { return m_errorNumber; }

    // Whether a run into folder may need a claim for a name, which takes a second file entry
    // for a moment: unless the folder is known to take names by a stronger means.
    static bool MayClaimNames(const QString& folder);

private:
    bool Fail();
    bool FailWith(int error);
    bool Sync();
    // Creates the hidden temporary file, locked for as long as this process writes it.
    bool OpenNamed();
    // Gives the file a hidden name in its folder: make creates or links a candidate, failing
    // with EEXIST when the name is in use.
    bool TakeHiddenName(const std::function<bool(const char* candidate)>& make);
    CommitResult CommitUnnamed(const QByteArray& path, bool replace);
    CommitResult CommitNamed(const QByteArray& path, bool replace);
    CommitResult CommitByClaim(const QByteArray& path);
    bool SyncFolder();
    void Close();

    int m_fd = -1;
    int m_folderFd = -1;
    QByteArray m_folder;
    QByteArray m_stem;           // the hidden names' stem, without a suffix
    QByteArray m_temporaryPath;  // empty for an unnamed file
    bool m_bSynced = false;
    CommitMeans m_means = CommitMeans::UnnamedLink;
    QString m_error;
    int m_errorNumber = 0;
};

}  // namespace platform

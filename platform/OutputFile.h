#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

namespace platform {

// How a finished file takes its name without replacing a file it may not, strongest first.
enum class CommitMeans {
    UnnamedLink,      // written with no name (O_TMPFILE), then linked in by name
    NoReplaceRename,  // written under a hidden name, renamed with RENAME_NOREPLACE
    HardLink,         // written under a hidden name, a second link made, the hidden one removed
    Claim,            // the name claimed by a new empty file (O_EXCL), the hidden file renamed over it
};

// A new file written under no name of its own (or a hidden temporary one) in the folder
// of its final name, which it takes only when it is complete. Until then no other file is
// touched; a file that is never committed leaves nothing behind, and one left by a process
// that was killed is found by the next run (Leftovers.h).
class OutputFile {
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

    // Writes all of size bytes, or fails with the system's reason: a full disk first takes
    // part of a write without an error, and the next try at the rest says why.
    bool Write(const char* data, qint64 size);

    // Puts the data on the device, where Commit would otherwise; whether it got there.
    bool Sync();

    // Puts the data on the device, then gives the file the name path, and puts the name on
    // the device too. replace: an existing file of that name is replaced in one step, keeping
    // its permissions; otherwise an existing file is left as it is and the result is
    // NameTaken, with this file kept open for another commit or a discard.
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

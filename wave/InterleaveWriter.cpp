#include "wave/InterleaveWriter.h"

#include "platform/MessageBox.h"
#include "platform/PathBytes.h"
#include "platform/WriteBack.h"
#include "wave/LittleEndian.h"
#include "wave/StereoHeader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace {

// Block sizes are multiples of every plain sample width (1, 2, 3, 4 and 8 bytes); the
// smaller one is the fall-back when memory is short.
constexpr qint64 kBlockSize = 614400;
constexpr qint64 kSmallBlockSize = 20232;
// Room past the end of each buffer for the eight-byte moves of odd frame sizes.
constexpr qint64 kSlack = 8;

// Rounds down so that no frame straddles two blocks, keeping at least one frame.
qint64 WholeFrames(qint64 size, qint64 frameSize)
{
    return size < frameSize ? frameSize : size - size % frameSize;
}

// Buffers without their contents cleared: every byte is written before it is read, but for
// the slack, which is cleared once.
std::unique_ptr<char[]> NewBuffer(qint64 size)
{
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[size_t(size + kSlack)]);
    if (buffer)
        std::memset(buffer.get() + size, 0, kSlack);
    return buffer;
}

// Frames that are whole machine words: plain element copies, which the compiler vectorises.
template <typename Word>
void InterleaveWords(const char* left, const char* right, char* out, qint64 frames)
{
    for (qint64 i = 0; i < frames; ++i) {
        Word l, r;
        std::memcpy(&l, left + i * qint64(sizeof(Word)), sizeof(Word));
        std::memcpy(&r, right + i * qint64(sizeof(Word)), sizeof(Word));
        std::memcpy(out + 2 * i * qint64(sizeof(Word)), &l, sizeof(Word));
        std::memcpy(out + (2 * i + 1) * qint64(sizeof(Word)), &r, sizeof(Word));
    }
}

// Odd frames of under eight bytes move as eight-byte words: the bytes each store writes
// past its frame are overwritten by the next store, and the buffers carry slack for the last.
template <qint64 N>
void InterleaveOverlapping(const char* left, const char* right, char* out, qint64 frames)
{
    static_assert(N < 8);
    for (qint64 i = 0; i < frames; ++i) {
        std::uint64_t l, r;
        std::memcpy(&l, left + i * N, 8);
        std::memcpy(&r, right + i * N, 8);
        std::memcpy(out + 2 * i * N, &l, 8);
        std::memcpy(out + 2 * i * N + N, &r, 8);
    }
}

// Alternates the frames of the two blocks: L0 R0 L1 R1 ...
void Interleave(const char* left, const char* right, char* out, qint64 bytes, qint64 frameSize)
{
    const qint64 frames = bytes / frameSize;
    switch (frameSize) {
    case 1: InterleaveWords<std::uint8_t>(left, right, out, frames); return;
    case 2: InterleaveWords<std::uint16_t>(left, right, out, frames); return;
    case 3: InterleaveOverlapping<3>(left, right, out, frames); return;
    case 4: InterleaveWords<std::uint32_t>(left, right, out, frames); return;
    case 8: InterleaveWords<std::uint64_t>(left, right, out, frames); return;
    default:
        for (qint64 i = 0; i < frames; ++i) {
            std::memcpy(out, left + i * frameSize, size_t(frameSize));
            std::memcpy(out + frameSize, right + i * frameSize, size_t(frameSize));
            out += 2 * frameSize;
        }
    }
}

// Silence of one sample: 8-bit PCM is unsigned with its zero at 0x80.
char SilenceByte(const WaveInfo& info)
{
    return info.bitsPerSample == 8 && info.effectiveTag == kFormatPcm ? char(0x80) : char(0);
}

// One source read in step with the other; past its own data its side is silence.
class SourceStream {
public:
    SourceStream(platform::SourceFile& file, const WaveInfo& info, const QString& name)
        : m_file(file),
          m_remaining(qint64(info.dataSize)),
          m_silence(SilenceByte(info)),
          m_name(platform::VisibleText(name))
    {
        m_file.Seek(qint64(info.dataOffset));
    }

    bool ReadBlock(char* buffer, qint64 size)
    {
        const qint64 wanted = size < m_remaining ? size : m_remaining;
        if (wanted > 0) {
            const qint64 got = m_file.Read(buffer, wanted);
            if (got != wanted) {
                const QString reason =
                    got < 0 ? m_file.ErrorString() : CInterleaveWriter::tr("the file is shorter than it was");
                platform::ShowMessage(CInterleaveWriter::tr("Couldn't read %1 - %2").arg(m_name, reason));
                return false;
            }
            m_remaining -= wanted;
        }
        std::memset(buffer + wanted, m_silence, size_t(size - wanted));
        return true;
    }

private:
    platform::SourceFile& m_file;
    qint64 m_remaining;
    char m_silence;
    QString m_name;
};

void ReportWriteFailure(const QString& outputPath, const platform::OutputFile& output)
{
    platform::ShowMessage(
        CInterleaveWriter::tr("Couldn't write %1 - %2").arg(platform::VisibleText(outputPath), output.ErrorString()));
}

// A folder that refuses one new file refuses the next one too.
bool RefusedByFolder(int error)
{
    switch (error) {
    case EROFS:
    case EACCES:
    case EPERM:
    case ENOSPC:
    case EDQUOT:
    case ENOENT:  // the folder is gone
    case ENOTDIR:
    case EIO:
    case EOPNOTSUPP:  // no way to add a file without the risk of replacing one
        return true;
    default: return false;
    }
}

enum class CopyResult { Complete, Cancelled, ReadFailed, WriteFailed };

// Copies total bytes of each source into alternating frames, block by block, from offset at
// of the output on, pumping before each block so that a cancel request is seen within one block.
CopyResult CopyFrames(SourceStream& left, SourceStream& right, char* leftBlock, char* rightBlock, char* interleaved,
                      qint64 blockSize, qint64 frameSize, std::uint64_t total, const QString& outputPath,
                      platform::OutputFile& output, qint64 at, const std::atomic<bool>& cancelRequested,
                      WriteObserver& observer)
{
    int percent = 0;
    for (std::uint64_t done = 0; done < total;) {
        observer.Pump();
        if (cancelRequested)
            return CopyResult::Cancelled;
        const qint64 block = qint64(std::min(total - done, std::uint64_t(blockSize)));
        if (!left.ReadBlock(leftBlock, block) || !right.ReadBlock(rightBlock, block))
            return CopyResult::ReadFailed;
        Interleave(leftBlock, rightBlock, interleaved, block, frameSize);
        if (!output.Write(interleaved, 2 * block)) {
            ReportWriteFailure(outputPath, output);
            return CopyResult::WriteFailed;
        }
        // The device writes this block while the next one is copied.
        platform::StartWriteBack(output.Handle(), at, 2 * block);
        at += 2 * block;
        done += std::uint64_t(block);
        const int now = int(done * 100 / total);
        if (now != percent) {
            percent = now;
            observer.SetBarPercent(percent);
        }
    }
    return CopyResult::Complete;
}

}  // namespace

// Makes the buffers hold blocks of wanted bytes, or of the small size when memory is short;
// what an earlier file left large enough is kept.
bool CInterleaveWriter::PrepareBuffers(qint64 wanted)
{
    if (m_buffers.capacity >= wanted)
        return true;
    m_buffers = BlockBuffers{};
    for (qint64 size : {wanted, std::min(wanted, kSmallBlockSize)}) {
        m_buffers.left = NewBuffer(size);
        if (m_buffers.left) {
            m_buffers.capacity = size;
            break;
        }
    }
    if (!m_buffers.left) {
        platform::ShowMessage(tr("Can't allocate memory - Err #001L"));
        return false;
    }
    m_buffers.right = NewBuffer(m_buffers.capacity);
    if (!m_buffers.right) {
        m_buffers = BlockBuffers{};
        platform::ShowMessage(tr("Can't allocate memory - Err #001R"));
        return false;
    }
    m_buffers.interleaved = NewBuffer(2 * m_buffers.capacity);
    if (!m_buffers.interleaved) {
        m_buffers = BlockBuffers{};
        platform::ShowMessage(tr("Can't allocate memory - Err #001N"));
        return false;
    }
    return true;
}

WriteResult CInterleaveWriter::Write(CWaveFile& left, CWaveFile& right, const QString& outputPath, Replace replace,
                                     WriteObserver& observer, std::uint64_t largestRiffSize)
{
    struct CloseBoth {
        CWaveFile& left;
        CWaveFile& right;
        ~CloseBoth()
        {
            left.CloseSource();
            right.CloseSource();
        }
    } closeBoth{left, right};
    m_output.Discard();
    // A control character in a name shows as a mark, not as a broken line.
    const QString shownPath = platform::VisibleText(outputPath);

    // A half removed since the list was made would otherwise fail without a word.
    for (const auto& [half, message] :
         {std::pair<const CWaveFile*, QString>{&left, tr("Couldn't join %1 - its left half %2 no longer exists")},
          {&right, tr("Couldn't join %1 - its right half %2 no longer exists")}}) {
        if (!platform::PathExists(half->FileName())) {
            platform::ShowMessage(message.arg(shownPath, platform::VisibleText(half->FileName())));
            return WriteResult::NotWritten;
        }
    }
    if (!left.OpenSource() || !right.OpenSource())
        return WriteResult::NotWritten;

    const WaveInfo& info = left.Info();
    // Checked again: the files may have changed since they were listed.
    switch (CheckCompatible(info, right.Info())) {
    case Incompatibility::None: break;
    case Incompatibility::LeftFault:
        platform::ShowMessage(tr("Couldn't join %1 - its left half %2").arg(shownPath, DescribeSourceFault(info)));
        return WriteResult::NotWritten;
    case Incompatibility::RightFault:
        platform::ShowMessage(
            tr("Couldn't join %1 - its right half %2").arg(shownPath, DescribeSourceFault(right.Info())));
        return WriteResult::NotWritten;
    default:
        platform::ShowMessage(tr("The sources of %1 no longer match each other.").arg(shownPath));
        return WriteResult::NotWritten;
    }
    const std::uint64_t total = std::max(info.dataSize, right.Info().dataSize);
    const qint64 frameSize = info.blockAlign;
    // Blocks no larger than the data: a small file needs no more memory than it holds.
    const qint64 wanted = WholeFrames(qint64(std::min(total, std::uint64_t(kBlockSize))), frameSize);
    if (!PrepareBuffers(wanted))
        return WriteResult::NotWritten;
    const qint64 blockSize = WholeFrames(std::min(m_buffers.capacity, wanted), frameSize);

    // Written under no name; it takes its name only when complete, and is gone when it is not.
    if (!m_output.Open(outputPath, m_temporary)) {
        platform::ShowMessage(tr("Problem creating the New File"),
                              QStringLiteral("%1 - %2").arg(shownPath, m_output.ErrorString()));
        return RefusedByFolder(m_output.ErrorNumber()) ? WriteResult::OutputFailed : WriteResult::NotWritten;
    }
    const QByteArray header = StereoHeader(info, right.Info(), 2 * total, m_headerStyle, largestRiffSize);
    if (!m_output.Write(header.constData(), header.size())) {
        ReportWriteFailure(outputPath, m_output);
        m_output.Discard();
        return WriteResult::OutputFailed;
    }

    SourceStream leftStream(left.File(), info, left.FileName());
    SourceStream rightStream(right.File(), right.Info(), right.FileName());
    observer.ShowBar();
    const CopyResult result =
        CopyFrames(leftStream, rightStream, m_buffers.left.get(), m_buffers.right.get(), m_buffers.interleaved.get(),
                   blockSize, frameSize, total, outputPath, m_output, header.size(), m_bCancelRequested, observer);
    observer.HideBar();
    if (result == CopyResult::Complete)
        return Commit(outputPath, replace);
    m_output.Discard();
    switch (result) {
    case CopyResult::Cancelled: return WriteResult::Cancelled;
    case CopyResult::ReadFailed: return WriteResult::NotWritten;
    case CopyResult::WriteFailed:
    case CopyResult::Complete: break;
    }
    return WriteResult::OutputFailed;
}

WriteResult CInterleaveWriter::Commit(const QString& outputPath, Replace replace)
{
    switch (m_output.Commit(outputPath, replace == Replace::Yes)) {
    case platform::OutputFile::CommitResult::Committed: return WriteResult::Written;
    case platform::OutputFile::CommitResult::NameTaken: return WriteResult::NameTaken;
    case platform::OutputFile::CommitResult::Failed: break;
    }
    ReportWriteFailure(outputPath, m_output);
    m_output.Discard();
    // A name the folder can't take (too long, say) fails only this pair.
    return RefusedByFolder(m_output.ErrorNumber()) ? WriteResult::OutputFailed : WriteResult::NotWritten;
}

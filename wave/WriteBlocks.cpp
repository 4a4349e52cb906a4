#include "wave/WriteBlocks.h"

#include "platform/MessageBox.h"
#include "platform/PathBytes.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <functional>
#include <future>
#include <new>
#include <system_error>

namespace {

// The messages are the joining writer's, in its translation context.
struct WriterText {
    Q_DECLARE_TR_FUNCTIONS(CInterleaveWriter)
};

// Fewer samples than this are converted on one thread: a second one would cost more than it saves.
constexpr qint64 kSamplesWorthASecondThread = 16384;

// Converts the blocks of channels [from, to) in place. Returns the samples clipped.
std::uint64_t ConvertSources(const SampleStep& step, const std::vector<char*>& blocks, size_t from, size_t to,
                             qint64 samples, std::uint64_t first)
{
    std::uint64_t clipped = 0;
    for (size_t i = from; i < to; ++i)
        clipped += step.converters[i].Convert(blocks[i], samples, int(step.sourceWidth), blocks[i], first);
    return clipped;
}

}  // namespace

qint64 WholeFrames(qint64 size, qint64 frameSize)
{
    return size < frameSize ? frameSize : size - size % frameSize;
}

std::unique_ptr<char[]> NewBuffer(qint64 size)
{
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[size_t(size + kSlack)]);
    if (buffer)
        std::memset(buffer.get() + size, 0, kSlack);
    return buffer;
}

void ReportWriteFailure(const QString& outputPath, const platform::OutputFile& output)
{
    platform::ShowMessage(
        WriterText::tr("Couldn't write %1 - %2").arg(platform::VisibleText(outputPath), output.ErrorString()));
}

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

void ConvertBlocks(SampleStep& step, const std::vector<char*>& blocks, qint64 samples, std::uint64_t first)
{
    size_t split = blocks.size();
    std::future<std::uint64_t> later;
    if (samples >= kSamplesWorthASecondThread) {
        try {
            split = blocks.size() / 2;
            later = std::async(std::launch::async, ConvertSources, std::cref(step), std::cref(blocks), split,
                               blocks.size(), samples, first);
        } catch (const std::system_error&) {
            // No thread to be had: this one converts every block.
            split = blocks.size();
        }
    }
    step.clipped += ConvertSources(step, blocks, 0, split, samples, first);
    if (later.valid())
        step.clipped += later.get();
}

#include "wave/InterleaveWriter.h"

#include "platform/MessageBox.h"
#include "platform/PathBytes.h"
#include "platform/WriteBack.h"
#include "wave/Ixml.h"
#include "wave/LittleEndian.h"
#include "wave/OutputHeader.h"
#include "wave/Pcm24Conversion.h"
#include "wave/WriteBlocks.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <new>
#include <system_error>
#include <utility>

namespace {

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
void InterleavePair(const char* left, const char* right, char* out, qint64 bytes, qint64 frameSize)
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

// Whole-word samples of more sources, one source at a time into every n-th place.
template <typename Word>
void InterleaveColumns(const std::vector<const char*>& blocks, char* out, qint64 frames)
{
    constexpr auto width = qint64(sizeof(Word));
    const auto n = qint64(blocks.size());
    for (qint64 c = 0; c < n; ++c) {
        const char* in = blocks[size_t(c)];
        char* column = out + c * width;
        for (qint64 i = 0; i < frames; ++i) {
            Word sample;
            std::memcpy(&sample, in + i * width, sizeof(Word));
            std::memcpy(column + i * n * width, &sample, sizeof(Word));
        }
    }
}

// Odd samples of under eight bytes from more sources: frame by frame, so that the bytes each
// eight-byte store writes past its sample are overwritten by the next store.
template <qint64 N>
void InterleaveOverlappingColumns(const std::vector<const char*>& blocks, char* out, qint64 frames)
{
    static_assert(N < 8);
    for (qint64 i = 0; i < frames; ++i) {
        for (const char* in : blocks) {
            std::uint64_t sample;
            std::memcpy(&sample, in + i * N, 8);
            std::memcpy(out, &sample, 8);
            out += N;
        }
    }
}

// The frames of every block in turn: S0[0] S1[0] ... S0[1] S1[1] ...
void Interleave(const std::vector<const char*>& blocks, char* out, qint64 bytes, qint64 frameSize)
{
    if (blocks.size() == 2) {
        InterleavePair(blocks[0], blocks[1], out, bytes, frameSize);
        return;
    }
    const qint64 frames = bytes / frameSize;
    switch (frameSize) {
    case 1: InterleaveColumns<std::uint8_t>(blocks, out, frames); return;
    case 2: InterleaveColumns<std::uint16_t>(blocks, out, frames); return;
    case 3: InterleaveOverlappingColumns<3>(blocks, out, frames); return;
    case 4: InterleaveColumns<std::uint32_t>(blocks, out, frames); return;
    case 8: InterleaveColumns<std::uint64_t>(blocks, out, frames); return;
    default:
        for (qint64 i = 0; i < frames; ++i) {
            for (const char* in : blocks) {
                std::memcpy(out, in + i * frameSize, size_t(frameSize));
                out += frameSize;
            }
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

enum class CopyResult { Complete, Cancelled, ReadFailed, WriteFailed };

// Copies total bytes of each source into interleaved frames, block by block, from offset at
// of the output on, pumping before each block so that a cancel request is seen within one block.
CopyResult CopyFrames(std::vector<SourceStream>& sources, const std::vector<char*>& blocks, char* interleaved,
                      qint64 blockSize, SampleStep& step, std::uint64_t total, const QString& outputPath,
                      platform::OutputFile& output, qint64 at, const std::atomic<bool>& cancelRequested,
                      WriteObserver& observer)
{
    const std::vector<const char*> inputs(blocks.begin(), blocks.end());
    const auto channels = qint64(sources.size());
    int percent = 0;
    platform::WriteBack writeBack(at);
    for (std::uint64_t done = 0; done < total;) {
        observer.Pump();
        if (cancelRequested)
            return CopyResult::Cancelled;
        const qint64 block = qint64(std::min(total - done, std::uint64_t(blockSize)));
        for (size_t i = 0; i < sources.size(); ++i) {
            if (!sources[i].ReadBlock(blocks[i], block))
                return CopyResult::ReadFailed;
        }
        const qint64 samples = block / step.sourceWidth;
        const qint64 written = channels * samples * step.outputWidth;
        if (!step.converters.empty())
            ConvertBlocks(step, blocks, samples, done / std::uint64_t(step.sourceWidth));
        Interleave(inputs, interleaved, samples * step.outputWidth, step.outputWidth);
        if (!output.Write(interleaved, written)) {
            ReportWriteFailure(outputPath, output);
            return CopyResult::WriteFailed;
        }
        // The device writes this block while the next one is copied.
        writeBack.Written(output.Handle(), written);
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

// Makes the buffers hold blocks of wanted bytes for each source, or of the small size when
// memory is short; what an earlier file left large enough is kept.
bool CInterleaveWriter::PrepareBuffers(size_t sources, qint64 wanted)
{
    if (m_buffers.capacity >= wanted && m_buffers.sources.size() >= sources)
        return true;
    m_buffers = BlockBuffers{};
    std::unique_ptr<char[]> first;
    for (qint64 size : {wanted, std::min(wanted, kSmallBlockSize)}) {
        first = NewBuffer(size);
        if (first) {
            m_buffers.capacity = size;
            break;
        }
    }
    if (!first) {
        platform::ShowMessage(tr("Can't allocate memory - Err #001L"));
        return false;
    }
    m_buffers.sources.push_back(std::move(first));
    while (m_buffers.sources.size() < sources) {
        m_buffers.sources.push_back(NewBuffer(m_buffers.capacity));
        if (!m_buffers.sources.back()) {
            m_buffers = BlockBuffers{};
            platform::ShowMessage(tr("Can't allocate memory - Err #001R"));
            return false;
        }
    }
    m_buffers.interleaved = NewBuffer(qint64(sources) * m_buffers.capacity);
    if (!m_buffers.interleaved) {
        m_buffers = BlockBuffers{};
        platform::ShowMessage(tr("Can't allocate memory - Err #001N"));
        return false;
    }
    return true;
}

bool CInterleaveWriter::ChangedWhileRead(const std::vector<CWaveFile*>& sources, const QString& shownPath)
{
    // Written to while it was read (cut and grown again, or rewritten in place), a source gives
    // an output equal to neither of its versions.
    for (CWaveFile* source : sources) {
        if (source->File().StampNow() != source->Info().stamp) {
            platform::ShowMessage(tr("Couldn't join %1 - %2 changed while it was read")
                                      .arg(shownPath, platform::VisibleText(source->FileName())));
            return true;
        }
    }
    return false;
}

bool CInterleaveWriter::CheckSources(const std::vector<CWaveFile*>& sources, const std::vector<WaveInfo>& facts,
                                     const ChannelLayout& layout, const QString& shownPath)
{
    if (layout.padShorter) {
        switch (CheckCompatible(facts[0], facts[1])) {
        case Incompatibility::None: return true;
        case Incompatibility::LeftFault:
            platform::ShowMessage(
                tr("Couldn't join %1 - its left half %2").arg(shownPath, DescribeSourceFault(facts[0])));
            return false;
        case Incompatibility::RightFault:
            platform::ShowMessage(
                tr("Couldn't join %1 - its right half %2").arg(shownPath, DescribeSourceFault(facts[1])));
            return false;
        default: break;
        }
    } else {
        const SetMismatch mismatch = CheckSet(facts);
        if (mismatch.kind == SetMismatch::Kind::None)
            return true;
        if (mismatch.kind == SetMismatch::Kind::MemberFault) {
            const CWaveFile& member = *sources[size_t(mismatch.member)];
            platform::ShowMessage(
                tr("Couldn't join %1 - %2 %3")
                    .arg(shownPath, platform::VisibleText(member.FileName()), DescribeSourceFault(member.Info())));
            return false;
        }
    }
    platform::ShowMessage(tr("The sources of %1 no longer match each other.").arg(shownPath));
    return false;
}

WriteResult CInterleaveWriter::Write(CWaveFile& left, CWaveFile& right, const QString& outputPath, Replace replace,
                                     WriteObserver& observer, std::uint64_t largestRiffSize)
{
    return Write({&left, &right}, ChannelLayout{}, outputPath, replace, observer, largestRiffSize);
}

WriteResult CInterleaveWriter::Write(const std::vector<CWaveFile*>& sources, const ChannelLayout& layout,
                                     const QString& outputPath, Replace replace, WriteObserver& observer,
                                     std::uint64_t largestRiffSize)
{
    struct CloseAll {
        const std::vector<CWaveFile*>& sources;
        ~CloseAll()
        {
            for (CWaveFile* source : sources)
                source->CloseSource();
        }
    } closeAll{sources};
    m_output.Discard();
    m_clippedSamples = 0;
    // A control character in a name shows as a mark, not as a broken line.
    const QString shownPath = platform::VisibleText(outputPath);

    // A source removed since the list was made would otherwise fail without a word.
    for (size_t i = 0; i < sources.size(); ++i) {
        if (platform::PathExists(sources[i]->FileName()))
            continue;
        const QString message = !layout.padShorter ? tr("Couldn't join %1 - %2 no longer exists")
                                : i == 0           ? tr("Couldn't join %1 - its left half %2 no longer exists")
                                                   : tr("Couldn't join %1 - its right half %2 no longer exists");
        platform::ShowMessage(message.arg(shownPath, platform::VisibleText(sources[i]->FileName())));
        return WriteResult::NotWritten;
    }
    // The facts and the samples from one open: a file replaced between two opens would put one
    // file's header over another's samples.
    for (CWaveFile* source : sources) {
        source->Parse(false);
        if (!source->IsOpen())
            return WriteResult::NotWritten;
    }
    std::vector<WaveInfo> facts;
    facts.reserve(sources.size());
    std::uint64_t total = 0;
    for (const CWaveFile* source : sources) {
        facts.push_back(source->Info());
        total = std::max(total, source->Info().dataSize);
    }
    // Checked again: the files may have changed since they were listed.
    if (!CheckSources(sources, facts, layout, shownPath))
        return WriteResult::NotWritten;
    const std::vector<WaveInfo> written = AsWritten(facts, m_options);
    SampleStep step{facts.front().blockAlign, written.front().blockAlign, {}};
    if (ConvertsToPcm24(facts.front(), m_options)) {
        step.converters.reserve(sources.size());
        for (size_t i = 0; i < sources.size(); ++i)
            step.converters.emplace_back(m_bDither, Pcm24Converter::kDefaultSeed + i);
    }
    const auto channels = qint64(sources.size());
    // Blocks no larger than the data: a small file needs no more memory than it holds.
    const qint64 wanted = WholeFrames(qint64(std::min(total, std::uint64_t(kBlockSize))), step.sourceWidth);
    if (!PrepareBuffers(sources.size(), wanted))
        return WriteResult::NotWritten;
    const qint64 blockSize = WholeFrames(std::min(m_buffers.capacity, wanted), step.sourceWidth);

    // Written under no name; it takes its name only when complete, and is gone when it is not.
    if (!m_output.Open(outputPath, m_temporary)) {
        platform::ShowMessage(tr("Problem creating the New File"),
                              QStringLiteral("%1 - %2").arg(shownPath, m_output.ErrorString()));
        return RefusedByFolder(m_output.ErrorNumber()) ? WriteResult::OutputFailed : WriteResult::NotWritten;
    }
    const std::uint64_t dataBytes =
        std::uint64_t(channels) * (total / std::uint64_t(step.sourceWidth)) * std::uint64_t(step.outputWidth);
    const QByteArray header = OutputHeader(written, layout, dataBytes, m_options.headerStyle,
                                           {QFileInfo(outputPath).fileName(), NewFileUid()}, largestRiffSize);
    if (!m_output.Write(header.constData(), header.size())) {
        ReportWriteFailure(outputPath, m_output);
        m_output.Discard();
        return WriteResult::OutputFailed;
    }

    std::vector<SourceStream> streams;
    streams.reserve(sources.size());
    std::vector<char*> blocks;
    blocks.reserve(sources.size());
    for (size_t i = 0; i < sources.size(); ++i) {
        streams.emplace_back(sources[i]->File(), facts[i], sources[i]->FileName());
        blocks.push_back(m_buffers.sources[i].get());
    }
    observer.ShowBar();
    const CopyResult result = CopyFrames(streams, blocks, m_buffers.interleaved.get(), blockSize, step, total,
                                         outputPath, m_output, header.size(), m_bCancelRequested, observer);
    observer.HideBar();
    m_clippedSamples = step.clipped;
    if (result == CopyResult::Complete && !ChangedWhileRead(sources, shownPath))
        return Commit(outputPath, replace);
    m_output.Discard();
    switch (result) {
    case CopyResult::Cancelled: return WriteResult::Cancelled;
    case CopyResult::Complete:
    case CopyResult::ReadFailed: return WriteResult::NotWritten;
    case CopyResult::WriteFailed: break;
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

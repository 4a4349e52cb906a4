#include "wave/InterleaveWriter.h"

#include "platform/Leftovers.h"
#include "platform/MessageBox.h"
#include "platform/PathBytes.h"
#include "platform/WriteBack.h"
#include "wave/Ixml.h"
#include "wave/WriteBlocks.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// The most of the source read at once: a file of many channels gets smaller blocks a channel,
// not more memory.
constexpr qint64 kLargestSplitRead = 8 * kBlockSize;

// Frames taken a tile at a time: each channel's samples of a tile are gathered before the
// next channel's, the tile staying in the first-level cache for all of them.
constexpr qint64 kTileFrames = 256;

// One sample of N bytes; under eight bytes they move as eight-byte words, whose bytes past the
// sample are overwritten by the next store (each channel's samples are stored in order), and
// the buffers carry slack for the last.
template <qint64 N>
void MoveSample(char* to, const char* from)
{
    if constexpr (N == 1 || N == 2 || N == 4 || N == 8) {
        std::memcpy(to, from, N);
    } else {
        static_assert(N < 8);
        std::uint64_t sample;
        std::memcpy(&sample, from, 8);
        std::memcpy(to, &sample, 8);
    }
}

template <qint64 N>
void DeinterleaveTiles(const char* in, const std::vector<char*>& blocks, qint64 frames)
{
    const auto n = qint64(blocks.size());
    for (qint64 start = 0; start < frames; start += kTileFrames) {
        const qint64 end = std::min(frames, start + kTileFrames);
        for (qint64 c = 0; c < n; ++c) {
            const char* column = in + c * N;
            char* out = blocks[size_t(c)];
            for (qint64 i = start; i < end; ++i)
                MoveSample<N>(out + i * N, column + i * n * N);
        }
    }
}

// Each channel's samples of the interleaved frames into its own block: S0[0] S1[0] S0[1] ...
// becomes S0[0] S0[1] ... and S1[0] S1[1] ...
void Deinterleave(const char* in, const std::vector<char*>& blocks, qint64 frames, qint64 width)
{
    switch (width) {
    case 1: DeinterleaveTiles<1>(in, blocks, frames); return;
    case 2: DeinterleaveTiles<2>(in, blocks, frames); return;
    case 3: DeinterleaveTiles<3>(in, blocks, frames); return;
    case 4: DeinterleaveTiles<4>(in, blocks, frames); return;
    case 8: DeinterleaveTiles<8>(in, blocks, frames); return;
    default:
        for (qint64 i = 0; i < frames; ++i) {
            for (size_t c = 0; c < blocks.size(); ++c)
                std::memcpy(blocks[c] + i * width, in + (i * qint64(blocks.size()) + qint64(c)) * width, size_t(width));
        }
    }
}

}  // namespace

bool CInterleaveWriter::CheckSplitSource(const CWaveFile& source, int channels, const QString& shownPath)
{
    const WaveInfo& info = source.Info();
    if (const QString fault = DescribeSourceFault(info, SourceUse::Split); !fault.isEmpty()) {
        platform::ShowMessage(tr("Couldn't split %1 - it %2").arg(shownPath, fault));
        return false;
    }
    // Its monos were named for the channels it had when it was listed.
    if (info.channels != channels) {
        platform::ShowMessage(tr("Couldn't split %1 - it has %2 channels now, not the %3 it was listed with")
                                  .arg(shownPath)
                                  .arg(info.channels)
                                  .arg(channels));
        return false;
    }
    return true;
}

WriteResult CInterleaveWriter::Split(CWaveFile& source, const std::vector<MonoTarget>& monos, WriteObserver& observer,
                                     std::uint64_t largestRiffSize)
{
    struct CloseSource {
        CWaveFile& source;
        std::vector<std::unique_ptr<platform::OutputFile>>& outputs;
        ~CloseSource()
        {
            source.CloseSource();
            // Whatever was not named is gone.
            outputs.clear();
        }
    } closeSource{source, m_monoOutputs};
    m_monoOutputs.clear();
    m_clippedSamples = 0;
    const QString shownPath = platform::VisibleText(source.FileName());
    if (!platform::PathExists(source.FileName())) {
        platform::ShowMessage(tr("Couldn't split %1 - it no longer exists").arg(shownPath));
        return WriteResult::NotWritten;
    }
    // The facts and the samples from one open.
    source.Parse(false);
    if (monos.empty() || !source.IsOpen() || !CheckSplitSource(source, monos.front().place.channels, shownPath))
        return WriteResult::NotWritten;
    const WaveInfo& info = source.Info();
    const WaveInfo mono = MonoOf(info);
    const WaveInfo written = AsWritten({mono}, m_options).front();
    SampleStep step{mono.blockAlign, written.blockAlign, {}};
    if (ConvertsToPcm24(mono, m_options)) {
        step.converters.reserve(monos.size());
        // Seeded by the channel: a mono written alone is the one a whole split writes.
        for (const MonoTarget& target : monos)
            step.converters.emplace_back(m_bDither, Pcm24Converter::kDefaultSeed + size_t(target.place.channel));
    }
    const auto channels = qint64(info.channels);
    const std::uint64_t total = mono.dataSize;  // bytes of each channel
    const qint64 wanted =
        WholeFrames(qint64(std::min({total, std::uint64_t(kBlockSize), std::uint64_t(kLargestSplitRead / channels)})),
                    step.sourceWidth);
    if (!PrepareBuffers(size_t(channels), wanted))
        return WriteResult::NotWritten;
    const qint64 blockSize = WholeFrames(std::min(m_buffers.capacity, wanted), step.sourceWidth);

    // Each mono is written under no name; they take their names together when all are complete.
    const std::uint64_t dataBytes = total / std::uint64_t(step.sourceWidth) * std::uint64_t(step.outputWidth);
    std::vector<platform::WriteBack> writeBacks;
    for (const MonoTarget& target : monos) {
        m_monoOutputs.push_back(std::make_unique<platform::OutputFile>());
        platform::OutputFile& output = *m_monoOutputs.back();
        if (!output.Open(target.path, m_temporary)) {
            platform::ShowMessage(
                tr("Problem creating the New File"),
                QStringLiteral("%1 - %2").arg(platform::VisibleText(target.path), output.ErrorString()));
            return RefusedByFolder(output.ErrorNumber()) ? WriteResult::OutputFailed : WriteResult::NotWritten;
        }
        const QByteArray header = MonoHeader(written, target.place, dataBytes, m_options.headerStyle,
                                             {QFileInfo(target.path).fileName(), NewFileUid()}, largestRiffSize);
        if (!output.Write(header.constData(), header.size())) {
            ReportWriteFailure(target.path, output);
            return WriteResult::OutputFailed;
        }
        writeBacks.emplace_back(header.size());
    }

    std::vector<char*> blocks;
    for (qint64 c = 0; c < channels; ++c)
        blocks.push_back(m_buffers.sources[size_t(c)].get());
    // The blocks of the channels written, one a target.
    std::vector<char*> targetBlocks;
    targetBlocks.reserve(monos.size());
    for (const MonoTarget& target : monos)
        targetBlocks.push_back(blocks[size_t(target.place.channel)]);
    platform::SourceFile& file = source.File();
    file.Seek(qint64(info.dataOffset));
    observer.ShowBar();
    int percent = 0;
    for (std::uint64_t done = 0; done < total;) {
        observer.Pump();
        if (m_bCancelRequested) {
            observer.HideBar();
            return WriteResult::Cancelled;
        }
        const qint64 block = qint64(std::min(total - done, std::uint64_t(blockSize)));
        const qint64 read = channels * block;
        if (const qint64 got = file.Read(m_buffers.interleaved.get(), read); got != read) {
            observer.HideBar();
            platform::ShowMessage(
                tr("Couldn't read %1 - %2")
                    .arg(shownPath, got < 0 ? file.ErrorString() : tr("the file is shorter than it was")));
            return WriteResult::NotWritten;
        }
        const qint64 samples = block / step.sourceWidth;
        Deinterleave(m_buffers.interleaved.get(), blocks, samples, step.sourceWidth);
        if (!step.converters.empty())
            ConvertBlocks(step, targetBlocks, samples, done / std::uint64_t(step.sourceWidth));
        const qint64 bytes = samples * step.outputWidth;
        for (size_t i = 0; i < monos.size(); ++i) {
            platform::OutputFile& output = *m_monoOutputs[i];
            if (!output.Write(targetBlocks[i], bytes)) {
                observer.HideBar();
                ReportWriteFailure(monos[i].path, output);
                return WriteResult::OutputFailed;
            }
            // The device writes these bytes while the next ones are copied.
            writeBacks[i].Written(output.Handle(), bytes);
        }
        done += std::uint64_t(block);
        if (const int now = int(done * 100 / total); now != percent) {
            percent = now;
            observer.SetBarPercent(percent);
        }
    }
    observer.HideBar();
    m_clippedSamples = step.clipped;
    // Written to while it was read, the source gives monos equal to neither of its versions.
    if (file.StampNow() != info.stamp) {
        platform::ShowMessage(tr("Couldn't split %1 - it changed while it was read").arg(shownPath));
        return WriteResult::NotWritten;
    }
    return CommitMonos(monos, shownPath);
}

WriteResult CInterleaveWriter::CommitMonos(const std::vector<MonoTarget>& monos, const QString& shownPath)
{
    // Every mono on the device, and closed for a share to rename it, before any takes its name.
    for (size_t i = 0; i < monos.size(); ++i) {
        if (!m_monoOutputs[i]->Finish()) {
            ReportWriteFailure(monos[i].path, *m_monoOutputs[i]);
            return RefusedByFolder(m_monoOutputs[i]->ErrorNumber()) ? WriteResult::OutputFailed
                                                                    : WriteResult::NotWritten;
        }
    }
    // New names first: each can still be taken back. A replaced file cannot be given back.
    std::vector<size_t> order(monos.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_partition(order.begin(), order.end(), [&](size_t i) { return monos[i].replace == Replace::No; });
    // The new names are recorded before the first is taken: the next run takes back those a kill left.
    std::vector<platform::SplitRecord::Mono> recorded;
    for (const size_t i : order) {
        if (monos[i].replace == Replace::Yes)
            continue;
        const std::optional<platform::WrittenFile> written = m_monoOutputs[i]->Written();
        if (!written) {
            platform::ShowMessage(
                tr("Couldn't split %1 - %2").arg(shownPath, QString::fromLocal8Bit(std::strerror(errno))));
            return WriteResult::NotWritten;
        }
        recorded.push_back({monos[i].path, *written});
    }
    platform::SplitRecord record;
    if (recorded.size() > 1 && !record.Write(recorded)) {
        platform::ShowMessage(tr("Couldn't split %1 - %2").arg(shownPath, record.ErrorString()));
        record.Remove();
        return RefusedByFolder(record.ErrorNumber()) ? WriteResult::OutputFailed : WriteResult::NotWritten;
    }
    std::vector<std::pair<QString, std::optional<platform::FileIdentity>>> named;
    // All or nothing: the monos named so far go, each only while it is still the one written.
    const auto takeBack = [&] {
        for (const auto& [path, identity] : named) {
            if (identity && platform::IdentityOf(path) == identity)
                QFile::remove(path);
        }
        record.Remove();
    };
    for (const size_t i : order) {
        const MonoTarget& target = monos[i];
        platform::OutputFile& output = *m_monoOutputs[i];
        const auto result = output.Commit(target.path, target.replace == Replace::Yes);
        if (result == platform::OutputFile::CommitResult::Committed) {
            if (target.replace == Replace::No)
                named.emplace_back(target.path, platform::IdentityOf(target.path));
            continue;
        }
        takeBack();
        if (result == platform::OutputFile::CommitResult::NameTaken) {
            platform::ShowMessage(tr("Couldn't split %1 - another file took the name %2 while it was written")
                                      .arg(shownPath, platform::VisibleText(target.path)));
            return WriteResult::NotWritten;
        }
        ReportWriteFailure(target.path, output);
        return RefusedByFolder(output.ErrorNumber()) ? WriteResult::OutputFailed : WriteResult::NotWritten;
    }
    // Each name is on the device: the record goes, or the monos go with it where it stays.
    if (!record.Remove()) {
        takeBack();
        platform::ShowMessage(
            tr("Couldn't split %1 - its monos were removed again, as the record of their names stays").arg(shownPath));
        return WriteResult::NotWritten;
    }
    return WriteResult::Written;
}

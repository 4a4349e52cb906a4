#pragma once

#include "platform/OutputFile.h"
#include "wave/OutputHeader.h"
#include "wave/OutputOptions.h"
#include "wave/WaveFile.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// Receives the progress of one write. Pump runs between blocks; a front end on the same
// thread handles its waiting events there, such as a cancel request.
class WriteObserver {
public:
    virtual ~WriteObserver() = default;
    virtual void ShowBar() {}
    virtual void SetBarPercent(int /*percent*/) {}
    virtual void HideBar() {}
    virtual void Pump() {}
};

// How a write or a commit ended. Every way but Written, NameTaken and Cancelled has shown a message.
enum class WriteResult {
    Written,
    NameTaken,     // complete, but a file took its name meanwhile: it waits for Commit or Discard
    Cancelled,     // nothing of the new file is left; an older file under its name is kept
    NotWritten,    // a source could not be read, or this output not be created: the next pair may still go
    OutputFailed,  // the destination refused the output or broke while it was written (read-only, no
                   // permission, disk full, device gone): every later pair would fail too
};

// Whether a commit may replace a file that has the output's name: only with the user's word.
enum class Replace { No, Yes };

// Joins mono sources into one file of as many channels, or splits a file into its channels'
// mono files; kept from file to file with its buffers. A file is written under no name and takes
// its name only when it is complete.
class CInterleaveWriter {
    Q_DECLARE_TR_FUNCTIONS(CInterleaveWriter)

public:
    // Joins left and right into the two-channel outputPath. An output whose RIFF size would
    // pass largestRiffSize is written as RF64.
    WriteResult Write(CWaveFile& left, CWaveFile& right, const QString& outputPath, Replace replace,
                      WriteObserver& observer, std::uint64_t largestRiffSize = kLargestRiffSize);
    // Joins the members of a set, one channel each in the layout's order.
    WriteResult Write(const std::vector<CWaveFile*>& sources, const ChannelLayout& layout, const QString& outputPath,
                      Replace replace, WriteObserver& observer, std::uint64_t largestRiffSize = kLargestRiffSize);

    // One mono file of a split: where it goes, whether the user agreed to replace a file there,
    // and its place among the source's channels.
    struct MonoTarget {
        QString path;
        Replace replace = Replace::No;
        MonoOfSource place;
    };
    // Writes channels of source as mono files, each target's channel (its place) to it, reading
    // the source once: every channel, or those whose monos are missing. Every mono is complete and
    // on the device before any takes its name; when one cannot take its name, those named before
    // it are removed: a split is written whole or not at all. Never NameTaken.
    WriteResult Split(CWaveFile& source, const std::vector<MonoTarget>& monos, WriteObserver& observer,
                      std::uint64_t largestRiffSize = kLargestRiffSize);

    // After NameTaken: gives the finished file a name, or throws it away.
    WriteResult Commit(const QString& outputPath, Replace replace);
    void Discard() { m_output.Discard(); }
    // The samples of the last write that lay beyond full scale and were clipped in its conversion.
    std::uint64_t ClippedSamples() const { return m_clippedSamples; }

    // What the header holds besides the samples' format, and whether float becomes 24-bit PCM.
    OutputOptions m_options;
    // Off only where a test needs each converted sample exactly.
    bool m_bDither = true;
    // Unnamed temporary files where the system has them; tests choose named ones too.
    platform::OutputFile::Temporary m_temporary = platform::OutputFile::Temporary::Automatic;
    // Set from any thread; the write sees it before each block.
    std::atomic<bool> m_bCancelRequested = false;

private:
    // The block buffers, kept from file to file: a batch of small files would otherwise
    // spend its time allocating and clearing them.
    struct BlockBuffers {
        std::vector<std::unique_ptr<char[]>> sources;
        std::unique_ptr<char[]> interleaved;
        qint64 capacity = 0;  // bytes of each source
    };
    bool PrepareBuffers(size_t sources, qint64 wanted);
    // Whether the sources, opened, may still be joined as the list found them; says why not.
    // Whether a source changed since its facts were read; says so when one did.
    static bool ChangedWhileRead(const std::vector<CWaveFile*>& sources, const QString& shownPath);
    bool CheckSources(const std::vector<CWaveFile*>& sources, const std::vector<WaveInfo>& facts,
                      const ChannelLayout& layout, const QString& shownPath);

    // Whether source, opened, may still be split into monos as the list found it; says why not.
    static bool CheckSplitSource(const CWaveFile& source, int channels, const QString& shownPath);
    // Gives every finished mono its name, the new names first; removes those named when one fails.
    WriteResult CommitMonos(const std::vector<MonoTarget>& monos, const QString& shownPath);

    BlockBuffers m_buffers;
    platform::OutputFile m_output;
    std::vector<std::unique_ptr<platform::OutputFile>> m_monoOutputs;
    std::uint64_t m_clippedSamples = 0;
};

#pragma once

#include "platform/SourceFile.h"
#include "wave/RiffChunks.h"
#include "wave/WaveInfo.h"

#include <QString>

#include <memory>

// Receives the progress of one WriteInterleaved call. Pump runs between blocks so that
// the front end stays live; it is where a cancel request arrives.
class WriteObserver {
public:
    virtual ~WriteObserver() = default;
    virtual void ShowBar() {}
    virtual void SetBarPercent(int /*percent*/) {}
    virtual void HideBar() {}
    virtual void Pump() {}
};

// Outputs whose RIFF size would pass this are written as RF64.
inline constexpr std::uint64_t kLargestRiffSize = 0xFFFFFFFF;

// The bytes of the header that the writer puts before dataBytes of stereo frames: 44, or 80
// for RF64.
std::uint64_t StereoHeaderSize(std::uint64_t dataBytes, std::uint64_t largestRiffSize = kLargestRiffSize);

// The writer's block buffers, kept from file to file: a batch of small files would
// otherwise spend its time allocating and clearing them.
struct BlockBuffers {
    std::unique_ptr<char[]> left, right, interleaved;
    qint64 capacity = 0;  // bytes of each side
};

// How a WriteInterleaved call ended. Every way but Written and Cancelled has shown a message.
enum class WriteResult {
    Written,
    Cancelled,     // nothing of the new file is left; an older file under its name is kept
    NotWritten,    // a source could not be read or the output not be created: the next pair may still go
    OutputFailed,  // the output broke while it was written (disk full, device gone); it was discarded
};

// One source file, reused for file after file.
class CSoundFile {
public:
    CSoundFile() = default;
    virtual ~CSoundFile() = default;
    CSoundFile(const CSoundFile&) = delete;
    CSoundFile& operator=(const CSoundFile&) = delete;

    virtual void SetFileName(const QString& name);
    bool OpenSource();
    bool CloseSource();

    std::uint64_t GetDataSize() const { return m_info.dataSize; }
    const WaveInfo& Info() const { return m_info; }
    const QString& FileName() const { return m_strFileName; }
    bool IsOpen() const { return m_bIsOpen; }

protected:
    QString m_strFileName;
    WaveInfo m_info;
    platform::SourceFile m_file;
    FileErrorCause m_nCause = FileErrorCause::None;
    bool m_bIsOpen = false;
    bool m_bHasName = false;
};

// A WAV source: setting a name parses its "fmt " and "data" chunks.
class CWaveFile : public CSoundFile {
public:
    void SetFileName(const QString& name) override;
    void Parse(bool closeAfter);
    bool ReadFmtChunk(qint64 offset);
    bool ReadDataChunk(qint64 offset);

    // Joins this (left) source and right into a two-channel file at outputPath. An output
    // whose RIFF size would pass largestRiffSize is written as RF64.
    WriteResult WriteInterleaved(CWaveFile& right, const QString& outputPath, WriteObserver& observer,
                                 std::uint64_t largestRiffSize = kLargestRiffSize);

    bool m_bCancelRequested = false;

private:
    Rf64Sizes m_rf64;
    BlockBuffers m_buffers;
};

#pragma once

#include "platform/SourceFile.h"
#include "wave/RiffChunks.h"
#include "wave/WaveInfo.h"

#include <QCoreApplication>
#include <QString>

// One source file, reused for file after file.
class CSoundFile {
    Q_DECLARE_TR_FUNCTIONS(CSoundFile)

public:
    CSoundFile() = default;
    virtual ~CSoundFile() = default;
    CSoundFile(const CSoundFile&) = delete;
    CSoundFile& operator=(const CSoundFile&) = delete;

    virtual void SetFileName(const QString& name);
    // Whether the names given next were seen as regular files in their folder's listing: such
    // a file is opened without a look at it first.
    void SetListedAsFile(bool listed) { m_bListedAsFile = listed; }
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
    bool m_bListedAsFile = false;
};

// A WAV source: setting a name parses its "fmt " and "data" chunks.
class CWaveFile : public CSoundFile {
public:
    void SetFileName(const QString& name) override;
    void Parse(bool closeAfter);
    bool ReadFmtChunk(qint64 offset);
    bool ReadDataChunk(qint64 offset);

    // The open file, for the writer to read the samples from.
    platform::SourceFile& File() { return m_file; }

private:
    Rf64Sizes m_rf64;
};

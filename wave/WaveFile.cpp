#include "wave/WaveFile.h"

#include "platform/MessageBox.h"
#include "platform/PathBytes.h"
#include "wave/LittleEndian.h"
#include "wave/RiffChunks.h"

#include <algorithm>
#include <cstring>

void CSoundFile::SetFileName(const QString& name)
{
    if (name != m_strFileName) {
        m_strFileName = name;
        CloseSource();
    }
    m_bHasName = true;
}

bool CSoundFile::OpenSource()
{
    if (!m_bHasName) {
        platform::ShowMessage(tr("No file name."));
        return false;
    }
    if (m_bIsOpen) {
        platform::ShowMessage(tr("File already open."));
        return false;
    }
    if (!m_file.Open(m_strFileName, m_nCause, m_bListedAsFile)) {
        // A file that is not there is said by the row, not in a message.
        if (m_nCause == FileErrorCause::FileNotFound || m_nCause == FileErrorCause::BadPath)
            return false;
        // The system's reason: a cause number tells the user nothing.
        platform::ShowMessage(
            tr("The file %1 could not be opened - %2").arg(platform::VisibleText(m_strFileName), m_file.ErrorString()));
        return false;
    }
    m_info.fileLength = std::uint64_t(m_file.Length());
    m_bIsOpen = true;
    return true;
}

bool CSoundFile::CloseSource()
{
    if (!m_bIsOpen)
        return false;
    m_file.Close();
    m_bIsOpen = false;
    return true;
}

void CWaveFile::SetFileName(const QString& name)
{
    CSoundFile::SetFileName(name);
    Parse(true);
}

void CWaveFile::Parse(bool closeAfter)
{
    // Facts not found in this file count as 0, not as the previous file's.
    m_info = WaveInfo{};
    if (!OpenSource()) {
        if (m_nCause == FileErrorCause::AccessDenied)
            m_info.problem = ReadProblem::PermissionDenied;
        else
            m_info.problem = platform::IsRegularFile(m_strFileName) || !platform::PathExists(m_strFileName)
                                 ? ReadProblem::CannotOpen
                                 : ReadProblem::NotRegularFile;
        return;
    }
    m_info.stamp = m_file.Stamp();
    m_info.problem = CheckForm(m_file);
    if (m_info.problem == ReadProblem::None) {
        m_rf64 = ReadRf64Sizes(m_file);
        const bool hasFormat = ReadFmtChunk(FindChunk(m_file, kFirstChunkOffset, "fmt ", m_rf64));
        const bool hasData = ReadDataChunk(FindChunk(m_file, kFirstChunkOffset, "data", m_rf64));
        if (m_rf64.isRf64 && !m_rf64.usable)
            m_info.problem = ReadProblem::Rf64WithoutDs64;
        else if (!hasFormat)
            m_info.problem = ReadProblem::NoFormat;
        else if (!hasData)
            m_info.problem = ReadProblem::NoAudioData;
        else
            m_info.chunks = ReadSourceChunks(m_file, m_rf64);
    }
    // A read the system failed says nothing of the file's form: what was made of it is void.
    if (const QString error = m_file.ErrorString(); !error.isEmpty()) {
        m_info = WaveInfo{};
        m_info.problem = ReadProblem::ReadFailed;
        m_info.readError = error;
    }
    if (closeAfter)
        CloseSource();
}

bool CWaveFile::ReadFmtChunk(qint64 offset)
{
    if (offset < kFirstChunkOffset)
        return false;
    constexpr std::uint32_t kExtensibleBodySize = 40;
    unsigned char chunk[kChunkHeaderSize + kExtensibleBodySize] = {};
    m_file.Seek(offset);
    const qint64 got = m_file.Read(chunk, sizeof chunk);
    constexpr qint64 kBasicBodySize = 16;
    if (got < kChunkHeaderSize + kBasicBodySize || std::memcmp(chunk, "fmt ", 4) != 0)
        return false;
    const std::uint32_t stated = ReadLE32(chunk + 4);
    // A body shorter than the basic format would lend its fields from the next chunk.
    if (stated < kBasicBodySize)
        return false;
    const unsigned char* body = chunk + kChunkHeaderSize;
    const std::uint32_t bodyInFile = std::uint32_t(got - kChunkHeaderSize);
    m_info.formatTag = ReadLE16(body);
    m_info.channels = ReadLE16(body + 2);
    m_info.sampleRate = ReadLE32(body + 4);
    m_info.byteRate = ReadLE32(body + 8);
    m_info.blockAlign = ReadLE16(body + 12);
    m_info.bitsPerSample = ReadLE16(body + 14);
    const std::uint32_t bodySize = stated < bodyInFile ? stated : bodyInFile;
    m_info.effectiveTag = EffectiveFormatTag(body, bodySize);
    // The extensible header's valid bits follow its extension size.
    constexpr std::uint32_t kValidBitsOffset = 18;
    if (m_info.formatTag == kFormatExtensible && bodySize >= kValidBitsOffset + 2)
        m_info.validBits = ReadLE16(body + kValidBitsOffset);
    // The speaker positions follow the valid bits.
    constexpr std::uint32_t kChannelMaskOffset = 20;
    if (m_info.formatTag == kFormatExtensible && bodySize >= kChannelMaskOffset + 4)
        m_info.channelMask = ReadLE32(body + kChannelMaskOffset);
    return true;
}

bool CWaveFile::ReadDataChunk(qint64 offset)
{
    // 0 is what a failed lookup returns; no chunk stands before the first.
    if (offset < kFirstChunkOffset)
        return false;
    unsigned char header[kChunkHeaderSize];
    m_file.Seek(offset);
    if (m_file.Read(header, kChunkHeaderSize) != kChunkHeaderSize || std::memcmp(header, "data", 4) != 0)
        return false;
    m_info.dataOffset = std::uint64_t(offset + kChunkHeaderSize);
    const std::uint32_t field = ReadLE32(header + 4);
    std::optional<std::uint64_t> stated;
    if (field != kSizeNotStated)
        stated = field;
    else if (m_rf64.isRf64)
        stated = m_rf64.SizeOf(header).value_or(0);
    // else a streaming writer left the placeholder and never came back: up to the end.
    // A recorder that lost power before it wrote the size leaves 0 with the audio after it.
    const bool sizeMissing = field == 0 && !IsChunkHeaderAt(m_file, offset + kChunkHeaderSize, m_rf64);
    if (sizeMissing)
        stated.reset();
    m_info.dataSize = DataBytesHeld(stated, m_info.dataOffset, m_info.fileLength, m_info.blockAlign);
    m_info.dataSizeMissing = sizeMissing && m_info.dataSize > 0;
    // An interrupted recording, or a file cut short in a copy: said, and its output padded.
    if (stated && *stated >= m_info.dataSize + std::max<std::uint16_t>(m_info.blockAlign, 1))
        m_info.dataSizeClaimed = *stated;
    return true;
}

// Feeds arbitrary bytes to the chunk walk and the parser, and checks that what they
// report lies inside the file.

#include "platform/MessageBox.h"
#include "wave/Ixml.h"
#include "wave/LittleEndian.h"
#include "wave/OutputHeader.h"
#include "wave/RiffChunks.h"
#include "wave/WaveFile.h"

#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The parser reads files by name: one in-memory file, rewritten for every input.
int InputFile()
{
    static const int fd = memfd_create("fuzz-input.wav", 0);
    return fd;
}

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        platform::SetMessageHandler([](const platform::Message&) {});
        return true;
    }();
    (void)quiet;
    const int fd = InputFile();
    Require(fd >= 0 && ftruncate(fd, 0) == 0);
    Require(pwrite(fd, data, size, 0) == ssize_t(size));
    const QString path = QStringLiteral("/proc/self/fd/%1").arg(fd);

    platform::SourceFile file;
    FileErrorCause cause;
    Require(file.Open(path, cause));
    const Rf64Sizes sizes = ReadRf64Sizes(file);
    for (const char* id : {"fmt ", "data", "LIST"}) {
        const qint64 offset = FindChunk(file, kFirstChunkOffset, id, sizes);
        Require(offset == 0 || (offset >= kFirstChunkOffset && offset + 4 <= qint64(size)));
        Require(offset == 0 || std::memcmp(data + offset, id, 4) == 0);
    }

    CWaveFile wave;
    wave.SetFileName(path);
    const WaveInfo& info = wave.Info();
    Require(info.fileLength == size);
    Require(info.dataOffset + info.dataSize <= size);
    Require(info.blockAlign == 0 || info.dataSize % info.blockAlign == 0);
    Require(!wave.IsOpen());
    // A half that may be joined has its samples in a "data" chunk and a format a plain header can state.
    if (CheckSource(info) == SourceFault::None) {
        Require(info.dataOffset >= std::uint64_t(kFirstChunkOffset + kChunkHeaderSize));
        Require(std::memcmp(data + info.dataOffset - kChunkHeaderSize, "data", 4) == 0);
        Require(info.channels == 1 && info.sampleRate > 0 && info.blockAlign >= 1 && info.blockAlign <= 8);
        // The header of its output, whatever its metadata holds: chunks that add up to the
        // "data" chunk's header at its end.
        const std::uint64_t dataBytes = 2 * info.dataSize;
        const OutputIdentity identity{QStringLiteral("out.wav"), QByteArray(kFileUidLength, 'F')};
        const QByteArray header =
            OutputHeader({info, info}, ChannelLayout{}, dataBytes, HeaderStyle::KeepMetadata, identity);
        const auto* bytes = reinterpret_cast<const unsigned char*>(header.constData());
        Require(header.size() >= 44 && header.size() % 2 == 0);
        Require(ReadLE32(bytes + 4) == std::uint32_t(std::uint64_t(header.size()) - 8 + dataBytes));
        qsizetype at = kFirstChunkOffset;
        while (at + kChunkHeaderSize < header.size()) {
            const qsizetype body = qsizetype(ReadLE32(bytes + at + 4));
            at += kChunkHeaderSize + body + body % 2;
        }
        Require(at == header.size() - kChunkHeaderSize && std::memcmp(bytes + at, "data", 4) == 0);
    }
    return 0;
}

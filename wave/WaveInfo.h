#pragma once

#include "platform/SourceFile.h"

#include "wave/SourceChunks.h"

#include <QString>
#include <QStringList>

#include <cstdint>

inline constexpr std::uint16_t kFormatPcm = 1;
inline constexpr std::uint16_t kFormatFloat = 3;
inline constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// What kept the reader from the facts of a whole file.
enum class ReadProblem : std::uint8_t {
    None,
    NotRegularFile,  // a folder, pipe or device: never opened
    CannotOpen,
    PermissionDenied,
    NotWave,          // neither "RIFF", "RF64" nor "BW64" with the form "WAVE"
    BigEndian,        // "RIFX": the samples and sizes are big-endian
    NoFormat,         // no readable "fmt " chunk
    NoAudioData,      // no "data" chunk
    Rf64WithoutDs64,  // says RF64 or BW64, but its 64-bit sizes cannot be read
    ReadFailed,       // the system failed a read: readError says why; nothing is said of its form
};

// The facts of one WAV source: its format, and the metadata its output keeps.
struct WaveInfo {
    std::uint16_t formatTag = 0;     // as read from "fmt "
    std::uint16_t effectiveTag = 0;  // the sub-format's tag for an extensible header, else formatTag
    std::uint16_t channels = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t validBits = 0;    // what an extensible header states; 0 when it states nothing
    std::uint32_t channelMask = 0;  // the speaker positions an extensible header states; 0 when none
    std::uint32_t sampleRate = 0;
    std::uint32_t byteRate = 0;
    std::uint64_t dataSize = 0;  // whole frames that the file really holds
    std::uint64_t dataOffset = 0;
    std::uint64_t fileLength = 0;
    bool dataSizeMissing = false;  // the header says 0: the audio up to the end was taken
    ReadProblem problem = ReadProblem::None;
    QString readError;                  // ReadFailed: the system's reason ("Input/output error")
    platform::FileStamp stamp;          // the file as it was when these facts were read
    std::uint64_t dataSizeClaimed = 0;  // what the header states, where that is more than the file holds
    SourceChunks chunks;
};

// The bits of each sample that carry sound: fewer than the container's for 20 bits in
// 3 bytes, or 24 in 4 bytes stated by an extensible header.
std::uint16_t ValidBitsOf(const WaveInfo& info);

// What a source is read for: a mono member of a take, or a file of several channels to split.
enum class SourceUse { TakeMember, Split };

// Why one half cannot be part of any pair, or a file cannot be split; the first rule broken wins.
enum class SourceFault {
    None,
    NotRegularFile,
    Unreadable,  // cannot be opened, or has no readable format
    PermissionDenied,
    ReadFailed,
    NotWave,
    BigEndian,
    NoAudioData,
    Rf64WithoutDs64,
    NotMono,
    OneChannel,   // a file to split that has a single channel
    NoSubFormat,  // extensible, without the sub-format that names its samples
    Compressed,   // neither PCM nor IEEE float
    ZeroSampleRate,
    SampleSize,  // bits per sample and block align that describe no plain sample
};

SourceFault CheckSource(const WaveInfo& info, SourceUse use = SourceUse::TakeMember);

// What is wrong with a half, to follow "left half " or "right half ", or with a file to split,
// to follow its name; empty when nothing is.
QString DescribeSourceFault(const WaveInfo& info, SourceUse use = SourceUse::TakeMember);

// The bytes of one channel's sample: a frame's bytes shared by its channels.
std::uint16_t SampleWidthOf(const WaveInfo& info);

// "2.00 s": bytes of the samples of info as a duration.
QString DurationText(std::uint64_t bytes, const WaveInfo& info);

// What the reader made good in a usable half, and the metadata it could not keep, each to
// follow "left half: "; empty when nothing.
QStringList DescribeReadNotes(const WaveInfo& info);

// "PCM", "IEEE float" or "format 0x0011".
QString SampleFormatName(std::uint16_t tag);

// Why two halves cannot be joined; the first rule broken wins.
enum class Incompatibility {
    None,
    LeftFault,  // CheckSource of the left half says why
    RightFault,
    SampleRate,
    BitsPerSample,  // with plain sample sizes, equal bits mean equal block aligns
    FormatTag,
    SampleRateTooHigh,  // the stereo byte rate does not fit the header's 32 bits
    TimeReference,      // both halves state a start, and not the same one: a channel would be early
};

Incompatibility CheckCompatible(const WaveInfo& left, const WaveInfo& right);

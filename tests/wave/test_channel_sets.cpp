// Files of more than two channels: the interleaving of every sample width, the header, and
// members that changed after they were listed.

#include "tests/common/MessageRecorder.h"
#include "tests/common/QtPrinting.h"
#include "tests/common/SndfileReader.h"
#include "tests/common/WavBuilder.h"
#include "wave/InterleaveWriter.h"
#include "wave/LittleEndian.h"
#include "wave/WaveFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Frames of every member in turn, the way a reader expects channels.
QByteArray Interleaved(const std::vector<QByteArray>& members, int sampleSize)
{
    // Pieces of one frame stand in member order: 16-bit members of bytes a1 a2 and b1 b2 give a1
    // b1 a2 b2. The first member sets the frame count, so the list must not be empty, and a
    // shorter member would add empty pieces without any error.
    QByteArray out;
    const qsizetype frames = members.front().size() / sampleSize;
    for (qsizetype i = 0; i < frames; ++i) {
        for (const QByteArray& member : members)
            out += member.mid(i * sampleSize, sampleSize);
    }
    return out;
}

// googletest builds a new fixture, and so a new folder, for each test, but the cases looped over
// inside one test share the folder, the writer and its options.
class ChannelSetTest : public ::testing::Test {
protected:
    // Members of frames each, written and opened, with their samples.
    void PutMembers(int count, std::uint16_t tag, std::uint16_t bits, qsizetype frames)
    {
        // Cleared first, so that a loop of cases can call this again; the old objects go before
        // their files are rewritten under the same names.
        m_files.clear();
        m_samples.clear();
        for (int i = 0; i < count; ++i) {
            const QString path = m_folder.filePath(QStringLiteral("m%1.wav").arg(i));
            // The second argument differs from member to member, since equal contents would hide
            // channels written in the wrong order.
            const QByteArray samples = SampleBytes(frames * (bits / 8), std::uint32_t(i + 1));
            ASSERT_TRUE(WriteBytes(path, WavBuilder().Fmt(tag, 1, 48000, bits).Data(samples).Build()));
            m_files.push_back(std::make_unique<CWaveFile>());
            m_files.back()->SetFileName(path);
            m_samples.push_back(samples);
        }
    }

    // The pointers are borrowed from m_files and dangle after the next PutMembers.
    std::vector<CWaveFile*> Sources() const
    {
        std::vector<CWaveFile*> sources;
        for (const auto& file : m_files)
            sources.push_back(file.get());
        return sources;
    }

    static ChannelLayout SetLayout(std::uint32_t mask)
    {
        ChannelLayout layout;
        layout.channelMask = mask;
        layout.padShorter = false;
        return layout;
    }

    QString Output() const { return m_folder.filePath(QStringLiteral("out.wav")); }

    // Declared before m_files, so it is destroyed after the wave objects that name files in it.
    QTemporaryDir m_folder;
    std::vector<std::unique_ptr<CWaveFile>> m_files;
    std::vector<QByteArray> m_samples;
    CInterleaveWriter m_writer;
    WriteObserver m_observer;
};

TEST_F(ChannelSetTest, InterleavesEverySampleWidthAsLibsndfileReadsIt)
{
    // The frame counts are all odd, so none is a multiple of an even block length. The 8-bit case
    // and the 5-channel case also have an odd number of data bytes (7 * 5 * 3 = 105), where RIFF
    // calls for a pad byte that must not be read back as a sample.
    const struct Case {
        const char* what;
        int channels;
        std::uint16_t tag;
        std::uint16_t bits;
        qsizetype frames;  // past one block of the writer
        int subtype;
    } cases[] = {
        {"8-bit, 3 channels", 3, 1, 8, 700001, SF_FORMAT_PCM_U8},
        {"16-bit, 6 channels", 6, 1, 16, 400003, SF_FORMAT_PCM_16},
        {"24-bit, 6 channels", 6, 1, 24, 300001, SF_FORMAT_PCM_24},
        {"24-bit, 5 channels", 5, 1, 24, 7, SF_FORMAT_PCM_24},
        {"32-bit PCM, 4 channels", 4, 1, 32, 200001, SF_FORMAT_PCM_32},
        {"32-bit float, 8 channels", 8, 3, 32, 200001, SF_FORMAT_FLOAT},
        {"64-bit float, 3 channels", 3, 3, 64, 90001, SF_FORMAT_DOUBLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutMembers(c.channels, c.tag, c.bits, c.frames);
        ASSERT_EQ(m_writer.Write(Sources(), SetLayout(0), Output(), Replace::Yes, m_observer), WriteResult::Written);
        const SndfileView view = ReadWithSndfile(Output());
        ASSERT_TRUE(view.opened);
        EXPECT_EQ(view.channels, c.channels);
        EXPECT_EQ(view.frames, c.frames);
        // The mask leaves only the sample encoding, so it doesn't matter whether libsndfile
        // reports the container as WAV or WAVEX.
        EXPECT_EQ(view.format & SF_FORMAT_SUBMASK, c.subtype);
        const QByteArray expected = Interleaved(m_samples, c.bits / 8);
        // Must stop the test on failure: std::mismatch below takes no end for the expected bytes
        // and would run past them if the view were longer.
        ASSERT_EQ(view.data.size(), expected.size()) << c.what;
        const auto differ = std::mismatch(view.data.begin(), view.data.end(), expected.begin());
        EXPECT_TRUE(differ.first == view.data.end())
            << "first difference at byte " << (differ.first - view.data.begin());
    }
}

TEST_F(ChannelSetTest, HeaderStatesThePositionsAndTheSamplesFormat)
{
    const struct Case {
        const char* what;
        std::uint16_t tag;
        std::uint16_t bits;
        std::uint32_t mask;
        HeaderStyle style;
        std::uint32_t fmtSize;
        std::uint16_t formatTag;
        std::uint16_t subFormat;  // extensible only
    } cases[] = {
        {"5.1 PCM", 1, 24, 0x3F, HeaderStyle::KeepMetadata, 40, 0xFFFE, 1},
        {"tracks of float", 3, 32, 0, HeaderStyle::KeepMetadata, 40, 0xFFFE, 3},
        {"plain: the 16-byte chunk", 1, 24, 0x3F, HeaderStyle::Plain, 16, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutMembers(6, c.tag, c.bits, 1000);
        // The option stays set in the shared writer, so each case sets it before writing.
        m_writer.m_options.headerStyle = c.style;
        ASSERT_EQ(m_writer.Write(Sources(), SetLayout(c.mask), Output(), Replace::Yes, m_observer),
                  WriteResult::Written);
        const QByteArray bytes = ReadBytes(Output());
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
        // All the fixed offsets below rest on this: 12 bytes of RIFF header, then the chunk's id,
        // its size at 16 and its body from 20. A 40-byte body ends at 60, where the fact chunk
        // must follow.
        ASSERT_EQ(bytes.mid(12, 4), QByteArray("fmt "));
        EXPECT_EQ(ReadLE32(p + 16), c.fmtSize);
        EXPECT_EQ(ReadLE16(p + 20), c.formatTag);
        EXPECT_EQ(ReadLE16(p + 22), 6);
        // For 24-bit samples this is 48000 * 6 * 3 = 864000 bytes a second, and the frame size
        // below is 18.
        EXPECT_EQ(ReadLE32(p + 28), 48000u * 6 * (c.bits / 8));
        EXPECT_EQ(ReadLE16(p + 32), 6 * (c.bits / 8));
        if (c.fmtSize == 40) {
            EXPECT_EQ(ReadLE16(p + 38), c.bits) << "valid bits";
            EXPECT_EQ(ReadLE32(p + 40), c.mask);
            // The first two bytes of the sub-format GUID hold the tag that a plain header has at
            // offset 20.
            EXPECT_EQ(ReadLE16(p + 44), c.subFormat);
            EXPECT_EQ(bytes.mid(60, 4), QByteArray("fact"));
            EXPECT_EQ(ReadLE32(p + 68), 1000u) << "frames per channel";
        }
        EXPECT_EQ(ReadWithSndfile(Output()).frames, 1000);
    }
}

TEST_F(ChannelSetTest, AMemberChangedOrGoneSinceItWasListedWritesNothing)
{
    MessageRecorder said;
    PutMembers(3, 1, 16, 100);
    // Longer than the others now, as the run reads it: a set is never padded.
    ASSERT_TRUE(
        WriteBytes(m_files[2]->FileName(), WavBuilder().Fmt(1, 1, 48000, 16).Data(SampleBytes(202, 9)).Build()));
    // Setting the same name again makes the object take up the new file: 202 bytes are 101 frames
    // against 100 in the others.
    m_files[2]->SetFileName(m_files[2]->FileName());
    EXPECT_EQ(m_writer.Write(Sources(), SetLayout(0), Output(), Replace::Yes, m_observer), WriteResult::NotWritten);
    // Member 2 is still too long here, so the second message also shows that a missing file is
    // reported ahead of a mismatch.
    ASSERT_TRUE(QFile::remove(m_files[1]->FileName()));
    EXPECT_EQ(m_writer.Write(Sources(), SetLayout(0), Output(), Replace::Yes, m_observer), WriteResult::NotWritten);
    // One message for each refused write, in order. The outer parentheses keep the commas of the
    // braced list from splitting the macro's arguments.
    EXPECT_EQ(
        said.messages,
        (QStringList{QStringLiteral("The sources of %1 no longer match each other.").arg(Output()),
                     QStringLiteral("Couldn't join %1 - %2 no longer exists").arg(Output(), m_files[1]->FileName())}));
    EXPECT_FALSE(QFile::exists(Output()));
}

}  // namespace

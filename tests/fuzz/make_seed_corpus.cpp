// Writes a small seed corpus of WAV files, the odd ones included, for the fuzzer.

#include "tests/common/WavBuilder.h"

#include <QDir>

#include <cstdio>

// Writes each seed into the folder given as the only argument. It returns 2 for a wrong argument
// count and 1 at the first file that cannot be written, leaving the earlier ones in place.
int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seed_corpus FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // 64 bytes make 16 samples of 32 bits, the number given to Fact below. The 24-bit seeds cut
    // them to 63, which is 21 whole samples of three bytes.
    const QByteArray s = SampleBytes(64, 1);
    // An odd length, so that chunk bodies which do not end on an even offset are covered.
    const QByteArray odd = SampleBytes(13, 2);
    const QByteArray seeds[] = {
        MonoWav(16, s),
        MonoWav(8, odd, 8000),
        WavBuilder().Fmt(3, 1, 44100, 32, 18).Fact(16).Data(s).Build(),
        WavBuilder().Fmt(0xFFFE, 1, 48000, 24, 40, 1).Fact(21).Data(s.left(63)).Build(),
        WavBuilder().Chunk("bext", SampleBytes(41, 3)).Fmt(1, 1, 48000, 24).Chunk("iXML", odd).Data(s).Build(),
        WavBuilder().Fmt(1, 1, 48000, 16).Chunk("LIST", odd, false).Data(s).Build(),
        WavBuilder().Data(odd).Fmt(1, 1, 48000, 8).Build(),
        WavBuilder().Fmt(1, 1, 48000, 16).DataWithSizeField(s, 0xFFFFFFFF).Build(),
        WavBuilder().Fmt(1, 2, 48000, 16).DataWithSizeField(s, 4096).Build(),
        WavBuilder().Fmt(1, 1, 48000, 24).Chunk("iXML", odd, false).Data(s.left(63)).Build(),
        WavBuilder()
            .Ds64(0, 64, 32, {{"JUNK", 6}})
            .ChunkWithSizeField("JUNK", QByteArray(6, '\0'), 0xFFFFFFFF)
            .Fmt(1, 1, 48000, 16)
            .DataWithSizeField(s, 0xFFFFFFFF)
            .Chunk("LIST", odd)
            .BuildRf64(),
        WavBuilder().Fmt(0x11, 1, 48000, 4).Data(s).BuildRf64("BW64"),
        WavBuilder()
            .Chunk("bext", BextBody("Take", 1728000000, 2, QByteArray(64, 'U'), "A=PCM,F=48000\r\n"))
            .Fmt(1, 1, 48000, 24)
            .Data(s.left(63))
            .Chunk("iXML",
                   "<BWFXML><TRACK_LIST><TRACK><INTERLEAVE_INDEX>1</INTERLEAVE_INDEX><NAME>Boom</NAME>"
                   "</TRACK></TRACK_LIST></BWFXML>")
            .Chunk("LIST", "INFOINAM" + LE32(3) + "ab" + '\0' + '\0')
            .Chunk("cue ", LE32(0))
            .Build(),
    };
    // Files are numbered by position, seed0.wav to seed12.wav, so a seed added in the middle
    // renames those after it.
    int index = 0;
    for (const QByteArray& seed : seeds) {
        if (!WriteBytes(folder.filePath(QStringLiteral("seed%1.wav").arg(index++)), seed))
            return 1;
    }
    return 0;
}

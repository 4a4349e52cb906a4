#include "tests/common/SndfileReader.h"

#include <QFile>

#include <sndfile.h>

SndfileView ReadWithSndfile(const QString& path)
{
    SndfileView view;
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file)
        return view;
    view.opened = true;
    view.channels = info.channels;
    view.sampleRate = info.samplerate;
    view.format = info.format;
    view.frames = info.frames;
    QByteArray chunk(1 << 16, '\0');
    sf_count_t got;
    // A multiple of every frame size the tests write, as sf_read_raw wants whole frames.
    const sf_count_t wholeFrames = chunk.size() - chunk.size() % 240;
    while ((got = sf_read_raw(file, chunk.data(), wholeFrames)) > 0)
        view.data += chunk.left(got);
    sf_close(file);
    return view;
}

bool WriteWithSndfile(const QString& path, int format, int sampleRate, const QByteArray& samples)
{
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = format;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file)
        return false;
    const bool written = sf_write_raw(file, samples.constData(), samples.size()) == samples.size();
    return sf_close(file) == 0 && written;
}

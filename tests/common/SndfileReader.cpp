#include "tests/common/SndfileReader.h"

#include <QFile>

#include <sndfile.h>

namespace {

using BroadcastInfo = SF_BROADCAST_INFO_VAR(1024);

// A mono file of samples as libsndfile writes it, with a "bext" made of bext when given.
bool WriteMono(const QString& path, int format, int sampleRate, const QByteArray& samples, BroadcastInfo* bext)
{
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = format;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file)
        return false;
    const bool described = !bext || sf_command(file, SFC_SET_BROADCAST_INFO, bext, sizeof *bext) == SF_TRUE;
    const bool written = sf_write_raw(file, samples.constData(), samples.size()) == samples.size();
    return sf_close(file) == 0 && described && written;
}

}  // namespace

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
    // A multiple of every frame size the tests write (1 to 8 channels of 1, 2, 3, 4 or 8 bytes),
    // as sf_read_raw wants whole frames.
    const sf_count_t wholeFrames = chunk.size() - chunk.size() % 20160;
    while ((got = sf_read_raw(file, chunk.data(), wholeFrames)) > 0)
        view.data += chunk.left(got);
    sf_close(file);
    return view;
}

std::optional<BroadcastView> ReadBroadcastWithSndfile(const QString& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file)
        return std::nullopt;
    SF_BROADCAST_INFO_VAR(16384) bext{};
    const bool found = sf_command(file, SFC_GET_BROADCAST_INFO, &bext, sizeof bext) == SF_TRUE;
    sf_close(file);
    if (!found)
        return std::nullopt;
    // The text fields are zero-padded, and full ones have no zero at all.
    const auto text = [](const char* field, qsizetype size) { return QByteArray(field, qstrnlen(field, size)); };
    BroadcastView view;
    view.description = text(bext.description, sizeof bext.description);
    view.originator = text(bext.originator, sizeof bext.originator);
    view.originatorReference = text(bext.originator_reference, sizeof bext.originator_reference);
    view.date = text(bext.origination_date, sizeof bext.origination_date);
    view.time = text(bext.origination_time, sizeof bext.origination_time);
    view.timeReference = bext.time_reference_low | std::uint64_t(bext.time_reference_high) << 32;
    view.version = bext.version;
    view.umid = QByteArray(bext.umid, sizeof bext.umid);
    view.loudness = {bext.loudness_value, bext.loudness_range, bext.max_true_peak_level, bext.max_momentary_loudness,
                     bext.max_shortterm_loudness};
    // Without the zero that may close it at an even size.
    view.codingHistory = QByteArray(bext.coding_history, qsizetype(bext.coding_history_size));
    while (view.codingHistory.endsWith('\0'))
        view.codingHistory.chop(1);
    return view;
}

bool WriteWithSndfile(const QString& path, int format, int sampleRate, const QByteArray& samples)
{
    return WriteMono(path, format, sampleRate, samples, nullptr);
}

bool WriteBroadcastWithSndfile(const QString& path, int format, int sampleRate, const QByteArray& samples,
                               const char* description, std::uint64_t timeReference, const char* codingHistory)
{
    BroadcastInfo bext{};
    qstrncpy(bext.description, description, sizeof bext.description);
    bext.time_reference_low = std::uint32_t(timeReference);
    bext.time_reference_high = std::uint32_t(timeReference >> 32);
    bext.version = 1;
    bext.coding_history_size = std::uint32_t(qstrlen(codingHistory));
    qstrncpy(bext.coding_history, codingHistory, sizeof bext.coding_history);
    return WriteMono(path, format, sampleRate, samples, &bext);
}

#include "wave/Timecode.h"

#include <QStringList>

#include <cmath>
#include <optional>

namespace {

struct Rate {
    std::uint64_t numerator = 0;
    std::uint64_t denominator = 1;
};

// "29.97" and its kin as the fractions they stand for; whole numbers as they are.
std::optional<Rate> ParseDecimalRate(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || value <= 0 || value > 1000)
        return std::nullopt;
    const double nominal = std::round(value);
    if (std::abs(value - nominal) < 0.001)
        return Rate{std::uint64_t(nominal), 1};
    if (std::abs(value - nominal * 1000 / 1001) < 0.01)
        return Rate{std::uint64_t(nominal) * 1000, 1001};
    return std::nullopt;
}

// "30000/1001", "25" or "29.97": frames per second as a fraction.
std::optional<Rate> ParseRate(const QString& text)
{
    if (text.contains(u'.'))
        return ParseDecimalRate(text.trimmed());
    const QStringList parts = text.trimmed().split(u'/');
    if (parts.size() > 2)
        return std::nullopt;
    bool ok = false;
    Rate rate;
    rate.numerator = parts.at(0).toULongLong(&ok);
    if (!ok || rate.numerator == 0)
        return std::nullopt;
    if (parts.size() == 2) {
        rate.denominator = parts.at(1).toULongLong(&ok);
        if (!ok || rate.denominator == 0)
            return std::nullopt;
    }
    // Beyond any film or video rate: a field that means something else.
    if (rate.numerator / rate.denominator > 1000)
        return std::nullopt;
    return rate;
}

QString TwoDigits(std::uint64_t value)
{
    return QString::number(value).rightJustified(2, u'0');
}

// "10:00:02" of seconds since midnight.
QString ClockText(std::uint64_t seconds)
{
    return TwoDigits(seconds / 3600) + u':' + TwoDigits(seconds / 60 % 60) + u':' + TwoDigits(seconds % 60);
}

// Drop-frame time code leaves out the first numbers of each minute but every tenth, so
// that 29.97 frames a second keep pace with the clock.
std::uint64_t DropFrameNumber(std::uint64_t frames, std::uint64_t nominal)
{
    const std::uint64_t dropped = nominal / 15;  // 2 at 30, 4 at 60
    const std::uint64_t perMinute = nominal * 60 - dropped;
    const std::uint64_t perTenMinutes = perMinute * 10 + dropped;
    const std::uint64_t tens = frames / perTenMinutes;
    const std::uint64_t rest = frames % perTenMinutes;
    std::uint64_t number = frames + 9 * dropped * tens;
    if (rest > dropped)
        number += dropped * ((rest - dropped) / perMinute);
    return number;
}

}  // namespace

QString FormatTimeOfDay(std::uint64_t samples, std::uint32_t sampleRate)
{
    if (sampleRate == 0)
        return {};
    const std::uint64_t seconds = samples / sampleRate;
    const std::uint64_t milliseconds = samples % sampleRate * 1000 / sampleRate;
    return ClockText(seconds) + u'.' + QString::number(milliseconds).rightJustified(3, u'0');
}

QString FormatTimecode(std::uint64_t samples, std::uint32_t sampleRate, const QString& timecodeRate, bool dropFrame)
{
    const std::optional<Rate> rate = ParseRate(timecodeRate);
    if (!rate || sampleRate == 0)
        return {};
    const auto nominal = std::uint64_t(std::llround(double(rate->numerator) / double(rate->denominator)));
    // Whole frames since midnight, counting from half a sample on: a recorder stamps a
    // frame's start at its nearest sample, which may lie before it (a 29.97 frame is
    // 1,601.6 samples at 48 kHz). In 128 bits, as samples times a rate can pass 64.
    const auto frames = std::uint64_t((2 * static_cast<unsigned __int128>(samples) + 1) * rate->numerator
                                      / (2 * static_cast<unsigned __int128>(rate->denominator) * sampleRate));
    const bool countsDropped = dropFrame && nominal % 30 == 0 && rate->denominator == 1001;
    const std::uint64_t number = countsDropped ? DropFrameNumber(frames, nominal) : frames;
    return ClockText(number / nominal) + (countsDropped ? u';' : u':') + TwoDigits(number % nominal);
}

QString FramesPerSecondText(const QString& timecodeRate)
{
    const std::optional<Rate> rate = ParseRate(timecodeRate);
    if (!rate)
        return {};
    QString text = QString::number(double(rate->numerator) / double(rate->denominator), 'f', 3);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

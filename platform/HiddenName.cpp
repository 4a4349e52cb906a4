/*
 * Makes and reads back the hidden names that tie a file to the host and process that made it.
 * NewStem joins the parts and leaves the suffix to its caller; Parse takes a full name apart from
 * the right, so both must keep one layout.
 */
#include "platform/HiddenName.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cstring>
#include <iterator>

#include <unistd.h>

namespace platform::hidden {

QByteArray HostTag()
{
    static const QByteArray tag = [] {
        char name[256] = {};
        // The zeroed buffer and the byte held back keep a cut-off name terminated.
        if (::gethostname(name, sizeof name - 1) != 0 || name[0] == 0)
            return QByteArray("localhost");
        // Only what every file system takes in a name; the dashes between the parts are read from the right.
        QByteArray host(name);
        for (char& c : host) {
            const bool plain =
                (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
            if (!plain)
                c = '_';
        }
        return host.left(64);
    }();
    return tag;
}

QByteArray NewStem(const QByteArray& folder)
{
    // Padding gives the random part eight digits: 2f becomes 0000002f.
    return folder + '/' + kPrefix + HostTag() + '-' + QByteArray::number(qint64(::getpid())) + '-'
           + QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, '0');
}

std::optional<Parsed> Parse(const QByteArray& fileName)
{
    if (!fileName.startsWith(kPrefix))
        return std::nullopt;
    Parsed parsed;
    QByteArray middle = fileName.mid(qsizetype(sizeof kPrefix - 1));
    const struct {
        const char* suffix;
        Kind kind;
    } kinds[] = {{kTemporarySuffix, Kind::Unfinished}, {kNoteSuffix, Kind::Note}, {kSplitSuffix, Kind::SplitRecord}};
    const auto known = std::find_if(std::begin(kinds), std::end(kinds),
                                    [&](const auto& candidate) { return middle.endsWith(candidate.suffix); });
    if (known == std::end(kinds))
        return std::nullopt;
    middle.chop(qsizetype(std::strlen(known->suffix)));
    parsed.kind = known->kind;
    // HOST-PID-RANDOM, the host possibly holding dashes of its own.
    const qsizetype randomAt = middle.lastIndexOf('-');
    // For "my-pc-412-0000002f" randomAt is 9 and pidAt 5, giving host "my-pc" and process 412. The
    // guard matters because a negative start would make lastIndexOf count from the end. A pidAt of
    // 0 means an empty host and is refused below.
    const qsizetype pidAt = randomAt > 0 ? middle.lastIndexOf('-', randomAt - 1) : -1;
    if (pidAt <= 0)
        return std::nullopt;
    bool pidRead = false;
    bool randomRead = false;
    parsed.pid = middle.mid(pidAt + 1, randomAt - pidAt - 1).toLongLong(&pidRead);
    middle.mid(randomAt + 1).toUInt(&randomRead, 16);
    // Zero or a negative number would make kill() address process groups rather than one process.
    if (!pidRead || !randomRead || parsed.pid <= 0)
        return std::nullopt;
    parsed.host = middle.left(pidAt);
    return parsed;
}

}  // namespace platform::hidden

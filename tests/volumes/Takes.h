#pragma once

#include "tests/common/WavBuilder.h"

#include <QByteArray>
#include <QString>

// Two takes of 16-bit halves, the second with a shorter right half, for the runs onto volumes.
struct Take {
    QString stem;
    QByteArray left;
    QByteArray right;
};

inline const Take kTakes[] = {
    {QStringLiteral("Scene 1"), SampleBytes(96000, 1), SampleBytes(96000, 2)},
    {QStringLiteral("Scene 2"), SampleBytes(48000, 3), SampleBytes(40000, 4)},
};

#pragma once

#include <QString>
#include <QStringList>

#include <array>

// One way of naming the two halves of a stereo recording.
struct NamingConvention {
    QString text;
    QString example;
    QString leftSuffix;
    QString rightSuffix;
    bool checked = true;
};

const std::array<NamingConvention, 2>& NamingConventions();

// ".L", ".R", " L", " R": even entries name left halves, odd entries right halves.
const QStringList& ConventionSuffixes();

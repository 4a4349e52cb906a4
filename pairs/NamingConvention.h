#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <array>

// One way of naming the two halves of a stereo recording.
struct NamingConvention {
    Q_DECLARE_TR_FUNCTIONS(NamingConvention)

public:
    // The example in the user's language.
    QString Example() const { return tr(example); }

    QString text;
    const char* example;  // in English, marked for translation
    QString leftSuffix;
    QString rightSuffix;
    bool checked = true;
};

const std::array<NamingConvention, 2>& NamingConventions();

// ".L", ".R", " L", " R": even entries name left halves, odd entries right halves.
const QStringList& ConventionSuffixes();

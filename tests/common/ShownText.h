#pragma once

#include <QString>

// A label's text as the user reads it: without the "&" that marks its mnemonic ("&&" is one "&").
inline QString ShownText(const QString& text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&' && i + 1 < text.size())
            ++i;
        shown += text.at(i);
    }
    return shown;
}

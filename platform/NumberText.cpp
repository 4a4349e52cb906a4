/*
 * Turns integers into decimal text with a separator between groups of three digits.
 */
#include "platform/NumberText.h"

#include <QLocale>

QChar ThousandsSeparator()
{
    const QString separator = QLocale::system().groupSeparator();
    return separator.isEmpty() ? QChar(u',') : separator.front();
}

QString FormatNumber(std::int64_t value)
{
    return FormatNumber(value, ThousandsSeparator());
}

QString FormatNumber(std::int64_t value, QChar separator)
{
    QString text = QString::number(value);
    // Working from the right keeps earlier positions valid: 1234567 becomes 1234,567, then
    // 1,234,567.
    for (qsizetype at = text.size() - 3; at > 0; at -= 3)
        text.insert(at, separator);
    return text;
}

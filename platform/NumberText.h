#pragma once

#include <QChar>
#include <QString>

#include <cstdint>

// Decimal text grouped by three with the user's thousands separator: every byte count the
// program shows goes through it.
QString FormatNumber(std::int64_t value);
QString FormatNumber(std::int64_t value, QChar separator);

// The user's thousands separator, "," when the locale has none.
QChar ThousandsSeparator();

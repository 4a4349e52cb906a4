#include "platform/NameOrder.h"

#include <QLocale>

QCollator FileNameCollator()
{
    // The "C" locale collates byte by byte, capitals first; a file manager would not.
    QLocale locale = QLocale::system();
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    return collator;
}

/*
 * Builds one icon from four square PNG resources, 16 to 256 pixels.
 */
#include "components/ApplicationIcon.h"

QIcon ApplicationIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 256})
        icon.addFile(QStringLiteral(":/pictures/app-%1.png").arg(size), QSize(size, size));
    return icon;
}

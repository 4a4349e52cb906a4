#include "components/DialogUnits.h"

#include <QFontMetrics>
#include <QWidget>

QRect DialogUnitRect(const QWidget& dialog, int x, int y, int width, int height)
{
    const QFontMetrics metrics = dialog.fontMetrics();
    const int across = metrics.averageCharWidth();
    const int down = metrics.height();
    return QRect(x * across / 4, y * down / 8, width * across / 4, height * down / 8);
}

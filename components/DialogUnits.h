#pragma once

#include <QRect>

class QWidget;

// Dialog layouts are given in dialog units: a quarter of the dialog font's average character
// width across and an eighth of its height down, so that they grow with the font and the
// screen's scale.
QRect DialogUnitRect(const QWidget& dialog, int x, int y, int width, int height);

#pragma once

#include <QRect>

class QFont;
class QWidget;

// Dialog layouts are given in dialog units: a quarter of the dialog font's average letter width
// across and an eighth of its height down, so that they grow with the font and the screen's scale.
QRect DialogUnitRect(const QFont& font, int x, int y, int width, int height);
QRect DialogUnitRect(const QWidget& dialog, int x, int y, int width, int height);

// Gives a dialog the desktop's font (the application's, from the platform theme) before its
// controls are placed, and answers the dialog's size in pixels in that font. Where a dialog of
// the given size in dialog units would not fit its screen's free area with that font, a smaller
// size of it is used, so that a large desktop font never leaves a button off a small screen.
QSize UseDialogFont(QWidget& dialog, int width, int height);

#pragma once

#include <QColor>

// The contrast ratio of two colours as WCAG measures it: 1 (none) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// colour, or the nearest colour of its hue lighter or darker, whichever way leads away from
// background, that reads against background with at least minimum contrast.
QColor Readable(const QColor& colour, const QColor& background, double minimum = 4.5);

#pragma once

class QFileDialog;

// Qt's dialog gives its Size, Type and Date columns fixed widths that cut their texts
// ("144...tes"): the choosers open wider, and fit those columns to each folder listed.
void FitDetailColumns(QFileDialog& dialog);

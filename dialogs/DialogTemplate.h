#pragma once

class QDialog;
class QString;

// Gives a dialog its template's frame: the caption, a close box and no other title-bar
// buttons, the desktop's font and its fixed size in dialog units of that font. Set before any
// control is placed, since they are placed in those units.
void ApplyDialogTemplate(QDialog& dialog, const QString& caption, int width, int height);

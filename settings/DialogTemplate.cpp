/*
 * Gives a dialog its title bar, caption, font and a fixed size, which is converted from dialog
 * units only after the font is set.
 */
#include "settings/DialogTemplate.h"

#include "components/DialogUnits.h"

#include <QDialog>
#include <QFont>

void ApplyDialogTemplate(QDialog& dialog, const QString& caption, int width, int height)
{
    // CustomizeWindowHint drops the default hints, so each one wanted is named.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint);
    dialog.setWindowTitle(caption);
    dialog.setFont(QFont(QStringLiteral("MS Shell Dlg"), 8));
    dialog.setFixedSize(DialogUnitRect(dialog, 0, 0, width, height).size());
}

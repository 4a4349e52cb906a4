/*
 * Sets a dialog's window frame, caption and fixed size; CustomizeWindowHint limits the title bar
 * to the hints listed with it.
 */
#include "dialogs/DialogTemplate.h"

#include "components/DialogUnits.h"

#include <QDialog>

void ApplyDialogTemplate(QDialog& dialog, const QString& caption, int width, int height)
{
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint);
    dialog.setWindowTitle(caption);
    dialog.setFixedSize(UseDialogFont(dialog, width, height));
}

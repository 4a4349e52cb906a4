#include "choosers/FileDialogColumns.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QTreeView>

void FitDetailColumns(QFileDialog& dialog)
{
    const QFontMetrics metrics = dialog.fontMetrics();
    dialog.resize(metrics.averageCharWidth() * 108, metrics.height() * 28);
    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (!details || !model)
        return;
    // The model lists a folder in the background; its texts are known once it has.
    QObject::connect(model, &QFileSystemModel::directoryLoaded, details, [details] {
        for (int column = 1; column < details->model()->columnCount(details->rootIndex()); ++column)
            details->resizeColumnToContents(column);
    });
}

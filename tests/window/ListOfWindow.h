#pragma once

#include "components/CellListCtrl.h"

#include <QWidget>

// The window's list whose first column has this title ("File": the job list).
inline CCellListCtrl* ListOfWindow(QWidget& window, const char* firstColumn = "File")
{
    for (CCellListCtrl* list : window.findChildren<CCellListCtrl*>()) {
        if (list->headerItem()->text(0) == QLatin1String(firstColumn))
            return list;
    }
    return nullptr;
}

// Drops the folders given on the main window, as a user would, and reports how long the
// list took to fill and its labels to update, and then how long one more pair takes.

#include "window/MainDlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: fill_list FOLDER [ONE-MORE-LEFT-HALF]\n");
        return 2;
    }
    CMainDlg dialog;
    dialog.show();
    QElapsedTimer clock;
    clock.start();
    dialog.OnDropFiles({QString::fromLocal8Bit(argv[1])});
    const qint64 filled = clock.nsecsElapsed();
    std::printf("rows %zu, filled in %.3f s\n", dialog.Jobs().Rows().size(), double(filled) / 1e9);
    if (argc > 2) {
        clock.restart();
        dialog.OnDropFiles({QString::fromLocal8Bit(argv[2])});
        std::printf("one more pair added in %.3f s\n", double(clock.nsecsElapsed()) / 1e9);
    }
    return 0;
}

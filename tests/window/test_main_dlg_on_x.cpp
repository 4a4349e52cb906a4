// The main window on a real X server: the real pointer, moved with xdotool, rests on rows
// of the job list, and each row's card shows and stays.

#include "components/CellListCtrl.h"
#include "components/PPToolTip.h"
#include "tests/common/TemporaryStore.h"
#include "tests/common/WavBuilder.h"
#include "tests/window/ListOfWindow.h"
#include "window/MainDlg.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void XDoTool(const QStringList& arguments)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    ASSERT_TRUE(xdotool.waitForFinished(5000)) << "xdotool: " << xdotool.errorString().toStdString();
    ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
}

// xdotool speaks in the screen's own pixels.
void MovePointer(const QPoint& global)
{
    const QPoint native = global * QGuiApplication::primaryScreen()->devicePixelRatio();
    XDoTool({QStringLiteral("mousemove"), QString::number(native.x()), QString::number(native.y())});
}

CPPToolTip* ShownTip()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* tip = qobject_cast<CPPToolTip*>(widget); tip && tip->IsShown())
            return tip;
    }
    return nullptr;
}

class MainWindowOnX : public TemporaryStore {};

TEST_F(MainWindowOnX, ARowsCardShowsWhereThePointerRestsAndStays)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
        << "this test needs an X server: run it under xvfb-run with QT_QPA_PLATFORM=xcb";
    MovePointer(QPoint(0, 0));
    const QDir in(Folder());
    QStringList lefts;
    for (int i = 0; i < 20; ++i) {
        const QString stem = in.filePath(QStringLiteral("Take %1").arg(i, 2, 10, QLatin1Char('0')));
        WriteBytes(stem + QStringLiteral(" L.wav"), MonoWav(24, SampleBytes(300, std::uint32_t(i)), 44100));
        WriteBytes(stem + QStringLiteral(" R.wav"), MonoWav(24, SampleBytes(300, std::uint32_t(i)), 44100));
        lefts << stem + QStringLiteral(" L.wav");
    }
    CMainDlg dialog;
    dialog.OnDropFiles(lefts);
    dialog.move(200, 150);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    CCellListCtrl* list = ListOfWindow(dialog);
    ASSERT_NE(list, nullptr);

    for (const int row : {3, 7}) {
        SCOPED_TRACE(row);
        QRect cell;
        ASSERT_TRUE(list->GetCellRect(row, 0, 0, cell));
        const QPoint rest = list->mapToGlobal(cell.center());
        // Qt merges queued moves: the pointer comes from just beside the place, then rests.
        MovePointer(rest - QPoint(6, 0));
        MovePointer(rest);
        const QString name = QStringLiteral("Left: Take %1 L.wav").arg(row, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(QTest::qWaitFor([&] { return ShownTip() && ShownTip()->ShownText().contains(name); }, 5000))
            << "no card for the row";
        // The card's pointer touches the cell's bottom (1 right, 3 up), right under the mouse pointer.
        const QPoint bottom = list->mapToGlobal(QPoint(cell.left(), cell.bottom() + 1)) + QPoint(1, -3);
        EXPECT_EQ(ShownTip()->AnchorPoint(), QPoint(rest.x(), bottom.y()));
        // It stays while the pointer rests, whatever the window system sends meanwhile.
        QTest::qWait(1500);
        ASSERT_NE(ShownTip(), nullptr) << "the card went while the pointer rested";
        EXPECT_TRUE(ShownTip()->ShownText().contains(name));
    }
}

}  // namespace

// The main window on a real X server with a window manager: at the desktop fonts desktops ship
// with, the whole window, title bar included, lies on a small laptop screen. The test command
// runs it on a 1366x768 screen at 1x, on a 2732x1536 one at a scale of 2, and on the 1366x768 one
// at a scale of 2, where the window must give up list rows to show its buttons.

#include "components/CellListCtrl.h"
#include "tests/common/TemporaryStore.h"
#include "tests/window/ListOfWindow.h"
#include "window/JobListView.h"
#include "window/MainDlg.h"
#include "window/RunResults.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class MainWindowOnASmallScreen : public TemporaryStore, public ::testing::WithParamInterface<qreal> {
protected:
    static void SetUpTestSuite()
    {
        s_windowManager = new QProcess;
        s_windowManager->start(QStringLiteral("openbox"), {});
    }

    // A window shown before the window manager is ready keeps no frame: wait until it names the
    // current desktop, which it does once it manages the screen.
    static bool WindowManagerReady()
    {
        return QTest::qWaitFor(
            [] {
                QProcess desktop;
                desktop.start(QStringLiteral("xdotool"), {QStringLiteral("get_desktop")});
                return desktop.waitForFinished(5000) && desktop.exitStatus() == QProcess::NormalExit
                       && desktop.exitCode() == 0;
            },
            10000);
    }

    static void TearDownTestSuite()
    {
        s_windowManager->terminate();
        s_windowManager->waitForFinished(5000);
        delete s_windowManager;
    }

    void SetUp() override
    {
        TemporaryStore::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "this test needs an X server: run it under xvfb-run with QT_QPA_PLATFORM=xcb";
        ASSERT_TRUE(s_windowManager->waitForStarted(5000))
            << "openbox: " << s_windowManager->errorString().toStdString();
        ASSERT_TRUE(WindowManagerReady()) << "openbox never took the screen";
        QFont desktop = m_saved;
        desktop.setPointSizeF(GetParam());
        QApplication::setFont(desktop);
    }

    void TearDown() override { QApplication::setFont(m_saved); }

private:
    static inline QProcess* s_windowManager = nullptr;
    const QFont m_saved = QApplication::font();
};

TEST_P(MainWindowOnASmallScreen, ShowsWhole)
{
    CMainDlg dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The window manager's frame comes a moment after the window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.frameGeometry().top() < dialog.geometry().top(); }, 5000))
        << "no title bar: is the window manager running?";
    const QRect screen = dialog.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(dialog.frameGeometry()))
        << "frame " << dialog.frameGeometry().width() << "x" << dialog.frameGeometry().height() << " at "
        << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y() << " on " << screen.width() << "x"
        << screen.height() << " at a scale of " << dialog.devicePixelRatioF();
    EXPECT_EQ(dialog.font().family(), QApplication::font().family());
    // Every naming convention shows whole, without scrolling.
    CCellListCtrl* conventions = ListOfWindow(dialog, "Select");
    ASSERT_NE(conventions, nullptr);
    EXPECT_FALSE(conventions->horizontalScrollBar()->isVisible());
    for (int row = 0; row < conventions->topLevelItemCount(); ++row) {
        const QRect shown = conventions->visualItemRect(conventions->topLevelItem(row));
        EXPECT_TRUE(conventions->viewport()->rect().contains(shown))
            << "row " << row << " at " << shown.y() << "+" << shown.height() << " in a view of "
            << conventions->viewport()->height();
    }
    // Every button shows, Process and Quit among them.
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->isVisible()) {
            EXPECT_TRUE(dialog.rect().contains(button->geometry())) << button->text().toStdString();
        }
    }
    // These sizes leave room on a screen of 700 points or more: the desktop's font as it is.
    if (GetParam() <= 10 && screen.height() >= 700) {
        EXPECT_EQ(dialog.font(), QApplication::font());
    }
}

// The status column shows the longest usual statuses whole at the window's first size: a file
// kept or not reached, beside the shorter ones.
TEST_P(MainWindowOnASmallScreen, StatusColumnHoldsTheUsualStatuses)
{
    CMainDlg dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    CCellListCtrl* jobs = ListOfWindow(dialog);
    ASSERT_NE(jobs, nullptr);
    PairEntry valid;
    valid.m_bValid = true;
    const QString statuses[] = {
        StatusText(valid, RowResult::Kept()),
        StatusText(valid, RowResult::NotReached()),
        StatusText(valid, RowResult::Processed({})),
        StatusText(valid, RowResult::Of(RowResult::Kind::Cancelled)),
        StatusText(PairEntry{}, {}),
    };
    for (const QString& status : statuses) {
        const int row = jobs->InsertRow(jobs->GetItemCount(), QStringLiteral("Dawn chorus take 12.wav"));
        jobs->SetCellText(row, JobListView::kStatusColumn, status);
    }
    QApplication::processEvents();
    // The room the view's own measure asks for the column's texts.
    const int column = JobListView::kStatusColumn;
    const int shown = jobs->columnWidth(column);
    jobs->resizeColumnToContents(column);
    EXPECT_GE(shown, jobs->columnWidth(column))
        << "a list " << jobs->width() << " wide at " << GetParam() << " points and a scale of "
        << dialog.devicePixelRatioF() << " gives the status " << shown << " of the " << jobs->columnWidth(column)
        << " that \"" << statuses[0].toStdString() << "\" needs";
}

// Xfce's and many distributions' 9 and 10 points, GNOME's 11, and a large font a user chose.
INSTANTIATE_TEST_SUITE_P(DesktopFonts, MainWindowOnASmallScreen, ::testing::Values(9.0, 10.0, 11.0, 14.0),
                         [](const auto& each) { return "Points" + std::to_string(int(each.param)); });

}  // namespace

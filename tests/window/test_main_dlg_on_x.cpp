// The main window on a real X server: the real pointer and keys, sent with xdotool, rest on rows
// of the job list, press the buttons and walk the list.

#include "components/CellListCtrl.h"
#include "components/PPToolTip.h"
#include "tests/common/TemporaryStore.h"
#include "tests/common/WavBuilder.h"
#include "tests/window/ListOfWindow.h"
#include "window/MainDlg.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Blocks until xdotool has ended and does not run this process's event loop, so Qt handles the
// resulting events only in a later QTest wait. Being fatal assertions in a void helper, the checks
// return from here alone: the calling test goes on to its next line with the failure recorded.
void XDoTool(const QStringList& arguments)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    // False both on a timeout and when the program could not be started; errorString() tells
    // which. The exit code means something only after this has passed.
    ASSERT_TRUE(xdotool.waitForFinished(5000)) << "xdotool: " << xdotool.errorString().toStdString();
    ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
}

// xdotool speaks in the screen's own pixels.
void MovePointer(const QPoint& global)
{
    // Qt's global points are device independent. At a ratio of 2, the point (300, 200) becomes
    // (600, 400) for xdotool.
    const QPoint native = global * QGuiApplication::primaryScreen()->devicePixelRatio();
    XDoTool({QStringLiteral("mousemove"), QString::number(native.x()), QString::number(native.y())});
}

// Null while no card is up, so callers poll it from a wait. The result is borrowed and may hide or
// go during any wait, so fetch it again rather than keep it.
CPPToolTip* ShownTip()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* tip = qobject_cast<CPPToolTip*>(widget); tip && tip->IsShown())
            return tip;
    }
    return nullptr;
}

// Keys as the X server sends them to the window that has the focus.
void PressKey(const char* key)
{
    XDoTool({QStringLiteral("key"), QString::fromLatin1(key)});
}

QPushButton* ButtonNamed(QWidget& window, const QString& name)
{
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        // text() returns a copy, so stripping the mnemonic mark leaves the button as it was:
        // "&Quit" matches "Quit". The accessible name finds buttons whose text is something else.
        if (button->text().remove(u'&') == name || button->accessibleName() == name)
            return button;
    }
    // A fatal ASSERT needs a void function, so the failure is recorded here and the caller checks
    // for null.
    ADD_FAILURE() << "no button " << name.toStdString();
    return nullptr;
}

class MainWindowOnX : public TemporaryStore {
protected:
    // Three pairs in in/, the destination out/ stored; the window shown and active.
    void OpenWithThreePairs()
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "this test needs an X server: run it under xvfb-run with QT_QPA_PLATFORM=xcb";
        const QDir folder(Folder());
        ASSERT_TRUE(folder.mkpath(QStringLiteral("in")));
        ASSERT_TRUE(folder.mkpath(QStringLiteral("out")));
        // Stored before the dialog is built, so the value is there whenever the dialog reads it.
        SetRawValue(QStringLiteral("File Settings/Destination"), folder.filePath(QStringLiteral("out")));
        QStringList lefts;
        for (const char* stem : {"A", "B", "C"}) {
            const QString path = folder.filePath(QStringLiteral("in/%1").arg(QLatin1String(stem)));
            WriteBytes(path + QStringLiteral(" L.wav"), MonoWav(16, SampleBytes(400, 1)));
            WriteBytes(path + QStringLiteral(" R.wav"), MonoWav(16, SampleBytes(400, 2)));
            // Only the left files are dropped, yet each stem has both sides on disk; the count of
            // 3 below confirms one row per pair.
            lefts << path + QStringLiteral(" L.wav");
        }
        // In a loop of cases this builds a fresh dialog each time. m_list is valid again only once
        // it is looked up below.
        m_dialog.emplace();
        m_dialog->OnDropFiles(lefts);
        m_dialog->move(200, 150);
        m_dialog->show();
        m_dialog->activateWindow();
        // The X server sends keys to the focused window, so a key pressed before this would go
        // elsewhere.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&*m_dialog));
        m_list = ListOfWindow(*m_dialog);
        ASSERT_NE(m_list, nullptr);
        ASSERT_EQ(m_list->GetItemCount(), 3);
    }
    // Bare names of the files in out/, empty when the folder is missing.
    QStringList Written() const { return QDir(QDir(Folder()).filePath(QStringLiteral("out"))).entryList(QDir::Files); }

    // Optional so that a test can store settings first, and destroy and rebuild the window within
    // one test.
    std::optional<CMainDlg> m_dialog;
    // Owned by the dialog, so it dangles after m_dialog.reset() until the next
    // OpenWithThreePairs().
    CCellListCtrl* m_list = nullptr;
};

TEST_F(MainWindowOnX, ARowsCardShowsWhereThePointerRestsAndStays)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
        << "this test needs an X server: run it under xvfb-run with QT_QPA_PLATFORM=xcb";
    // Parks the pointer away from where the window will open, at (200, 150), so that no row is
    // under it before the test moves it there.
    MovePointer(QPoint(0, 0));
    const QDir in(Folder());
    QStringList lefts;
    for (int i = 0; i < 20; ++i) {
        // Padded to two digits: 3 gives "Take 03", so the order by name is also the order by
        // number.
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
        // Waits for this row's name, not just for a card: on the second pass the card of row 3 may
        // still be up.
        ASSERT_TRUE(QTest::qWaitFor([&] { return ShownTip() && ShownTip()->ShownText().contains(name); }, 5000))
            << "no card for the row";
        // The card's pointer touches the cell's bottom (1 right, 3 up), right under the mouse pointer.
        const QPoint bottom = list->mapToGlobal(QPoint(cell.left(), cell.bottom() + 1)) + QPoint(1, -3);
        // Only the y of bottom counts here; x comes from the pointer. QRect::bottom() is the last
        // row inside, so a cell with top 40 and height 20 has bottom 59, its edge is 60, and the
        // anchor is at 57.
        EXPECT_EQ(ShownTip()->AnchorPoint(), QPoint(rest.x(), bottom.y()));
        // It stays while the pointer rests, whatever the window system sends meanwhile.
        QTest::qWait(1500);
        ASSERT_NE(ShownTip(), nullptr) << "the card went while the pointer rested";
        EXPECT_TRUE(ShownTip()->ShownText().contains(name));
    }
}

// Enter presses the focused button, as the space bar does; Process only while no other button
// has the focus.
TEST_F(MainWindowOnX, EnterPressesTheFocusedButtonAndProcessOtherwise)
{
    enum class Outcome { Closes, Clears, Runs };
    // "job list" and "conventions" are not button names but tags resolved in the loop below.
    // Return and KP_Enter are separate keys in Qt too, hence a case for each.
    const struct {
        const char* focused;
        const char* key;
        Outcome outcome;
    } cases[] = {
        {"Quit", "Return", Outcome::Closes},   {"Quit", "KP_Enter", Outcome::Closes},
        {"Quit", "space", Outcome::Closes},    {"Clear all", "Return", Outcome::Clears},
        {"job list", "Return", Outcome::Runs}, {"conventions", "Return", Outcome::Runs},
        {"Process", "Return", Outcome::Runs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.focused) + " " + c.key);
        OpenWithThreePairs();
        QWidget* focus = nullptr;
        // Compared through std::string because == on two char pointers would compare addresses.
        if (c.focused == std::string("job list"))
            focus = m_list;
        else if (c.focused == std::string("conventions"))
            focus = ListOfWindow(*m_dialog, "Select");
        else
            focus = ButtonNamed(*m_dialog, QString::fromLatin1(c.focused));
        ASSERT_NE(focus, nullptr);
        focus->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return focus->hasFocus(); }, 2000));
        PressKey(c.key);
        switch (c.outcome) {
        case Outcome::Closes:
            EXPECT_TRUE(QTest::qWaitFor([&] { return !m_dialog->isVisible(); }, 3000)) << "the window stayed";
            break;
        case Outcome::Clears:
            EXPECT_TRUE(QTest::qWaitFor([&] { return m_list->GetItemCount() == 0; }, 3000)) << "the rows stayed";
            break;
        case Outcome::Runs:
            // Both conditions are needed: the busy flag is also clear before a run starts, and the
            // third file can exist while the run is still going.
            EXPECT_TRUE(QTest::qWaitFor([&] { return Written().size() == 3 && !m_dialog->m_bBusy; }, 10000))
                << "no run";
            break;
        }
        // Nothing else happened meanwhile.
        QTest::qWait(300);
        if (c.outcome != Outcome::Runs) {
            EXPECT_TRUE(Written().isEmpty()) << "a run started";
            EXPECT_FALSE(m_dialog->m_bBusy);
        }
        if (c.outcome != Outcome::Closes) {
            EXPECT_TRUE(m_dialog->isVisible());
        }
        // The window goes before its output folder. Without emptying out/, three files left by one
        // case would at once satisfy the next case's wait for a run.
        m_dialog.reset();
        QDir(QDir(Folder()).filePath(QStringLiteral("out"))).removeRecursively();
    }
}

// Tab into the list marks its current row at once, and the first Delete removes it.
TEST_F(MainWindowOnX, TabIntoTheListMarksTheCurrentRowAndDeleteRemovesIt)
{
    OpenWithThreePairs();
    // Starts on the button just before the list in the tab order, since a single Tab has to reach
    // the list.
    QWidget* before = ButtonNamed(*m_dialog, QStringLiteral("Choose the destination folder"));
    ASSERT_NE(before, nullptr);
    before->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return before->hasFocus(); }, 2000));
    PressKey("Tab");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_list->hasFocus(); }, 2000));
    ASSERT_NE(m_list->currentItem(), nullptr) << "no current row";
    EXPECT_EQ(m_list->indexOfTopLevelItem(m_list->currentItem()), 0);
    EXPECT_TRUE(m_list->IsRowSelected(0)) << "the current row shows no mark";
    PressKey("Delete");
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_list->GetItemCount() == 2; }, 2000))
        << "the first Delete removed nothing";
    // Row A was at index 0, so its removal moves B up. The leading space belongs to the cell's
    // text.
    EXPECT_EQ(m_list->CellText(0, 0), QStringLiteral(" B.wav"));
    // The next row takes the mark, and the next Delete removes it.
    EXPECT_TRUE(m_list->IsRowSelected(0));
    // Nothing sets focus or selection in between, so this passes only if both survived the first
    // removal.
    PressKey("Delete");
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_list->GetItemCount() == 1; }, 2000));
    EXPECT_EQ(m_list->CellText(0, 0), QStringLiteral(" C.wav"));
}

}  // namespace

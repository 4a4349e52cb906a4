/*
 * Drives the main window, the built program and the message boxes from outside. The window tests
 * run on the TemporaryStore fixture: they build a CMainDlg, show it with Open, find controls by
 * shown text, accessible name or first column title, then read their state or send keys and
 * clicks. Expected places are written in dialog units, which Units turns into pixels. The program
 * tests start the executable without the inherited display variables and read its exit code and
 * output. The message box tests queue an action in a ModalAnswerer before ShowMessageBox blocks,
 * measure the box inside that action and check the numbers afterwards.
 */
#include "components/CellListCtrl.h"
#include "components/DialogUnits.h"
#include "components/HoverBitmapButton.h"
#include "components/SideBanner.h"
#include "pairs/NamingConvention.h"
#include "run/Sizes.h"
#include "tests/common/QtPrinting.h"
#include "tests/common/ShownText.h"
#include "tests/common/TemporaryStore.h"
#include "tests/window/ListOfWindow.h"
#include "tests/window/ModalAnswerer.h"
#include "window/MainDlg.h"
#include "window/MessageBoxes.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <QMessageBox>

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>

namespace {

// Width of the side banner in pixels, not dialog units: it is added after the conversion and
// doesn't scale with the font.
constexpr int kBanner = 50;

// Returns the first descendant of type T that shows the text, or nullptr. The lookup goes by the
// text of the moment, so a label whose text is about to change must be fetched before the change.
template <typename T>
T* WithText(CMainDlg& dialog, const QString& text)
{
    for (T* widget : dialog.findChildren<T*>()) {
        // Has to be decided at compile time: QGroupBox has a title() but no text(), so the other
        // branch wouldn't compile for it.
        if constexpr (std::is_same_v<T, QGroupBox>) {
            if (widget->title() == text)
                return widget;
        } else if (ShownText(widget->text()) == text) {
            return widget;
        }
    }
    return nullptr;
}

// The picture buttons are told apart by their accessible names, so renaming one for screen readers
// makes this return nullptr.
CHoverBitmapButton* Picture(CMainDlg& dialog, const char* accessibleName)
{
    for (CHoverBitmapButton* button : dialog.findChildren<CHoverBitmapButton*>()) {
        if (button->accessibleName() == QLatin1String(accessibleName))
            return button;
    }
    return nullptr;
}

// Waits until the window is active, because QApplication::focusWidget() and the default button
// depend on it. It returns void since ASSERT_TRUE leaves the function with a plain return.
void Open(CMainDlg& dialog)
{
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

// Converts dialog units to window pixels and moves the result right by the banner's width; y,
// width and height are not shifted. A control at x 102 thus stands 50 pixels to the right of where
// 102 units end.
QRect Units(CMainDlg& dialog, int x, int y, int width, int height)
{
    return DialogUnitRect(dialog, x, y, width, height).translated(kBanner, 0);
}

// Every window test starts from its own empty settings store, never the user's.
class MainDlgTest : public TemporaryStore {};

// The size labels' captions stay inside their frames, with a little room to the frame's line.
TEST_F(MainDlgTest, TheSizeCaptionsStayInsideTheirFrames)
{
    CMainDlg dialog;
    Open(dialog);
    // The frames around the sizes have no title, which sets them apart from the "Naming
    // Conventions" group box.
    QList<QGroupBox*> frames;
    for (QGroupBox* frame : dialog.findChildren<QGroupBox*>()) {
        if (frame->title().isEmpty())
            frames << frame;
    }
    for (const char* caption : {"Available:", "Required:"}) {
        SCOPED_TRACE(caption);
        QLabel* label = WithText<QLabel>(dialog, QLatin1String(caption));
        ASSERT_NE(label, nullptr);
        const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
        // The text is taken as right-aligned in its label, so its left edge is reckoned back from
        // the label's right edge. With x 15, width 38 and a text 30 wide, it starts at 15 + 38 -
        // 30 = 23.
        const QRect text(label->x() + label->width() - textWidth, label->y(), textWidth, label->height());
        // Label and frame positions are compared directly, which holds as long as both have the
        // same parent. The centre of the text decides, so a caption that sticks out a little still
        // finds its frame and then fails the check below.
        const auto holder = std::find_if(frames.cbegin(), frames.cend(),
                                         [&](QGroupBox* frame) { return frame->geometry().contains(text.center()); });
        ASSERT_NE(holder, frames.cend());
        EXPECT_GE(text.left(), (*holder)->geometry().left() + 3);
    }
}

TEST_F(MainDlgTest, StartsIdleWithEveryControlInItsPlace)
{
    CMainDlg dialog;
    Open(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Braidwell"));
    // The desktop's font, whole: the screen has room for the window in it.
    EXPECT_EQ(dialog.font(), QApplication::font());
    // 320 by 302 dialog units are the area beside the banner; the banner adds 50 pixels to the
    // width and nothing to the height.
    EXPECT_EQ(dialog.size(), DialogUnitRect(dialog, 0, 0, 320, 302).size() + QSize(kBanner, 0));
    // It grows as the user likes, and gives up list rows down to a few on a small screen.
    EXPECT_EQ(dialog.minimumSize().width(), dialog.width());
    // At least 50 pixels of height must be there to give up, while the width can't shrink at all.
    EXPECT_LT(dialog.minimumSize().height(), dialog.height() - 50);
    // QWIDGETSIZE_MAX is Qt's default maximum, so this holds while no one fixes the window's size.
    EXPECT_EQ(dialog.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);

    // The widgets are looked up while the table is built, by the texts of a window just opened. A
    // text that has changed gives a null widget, which the loop reports under the case's name.
    const struct {
        const char* name;
        QWidget* widget;
        QRect units;  // x, y, width, height in dialog units
        bool enabled;
        bool visible;
        // Such a button takes its size from its picture, so only its top left corner is compared
        // and the width and height in the table go unchecked.
        bool sizeFromPicture;
    } cases[] = {
        {"Process", WithText<QPushButton>(dialog, QStringLiteral("Process")), {102, 279, 50, 16}, false, true, false},
        {"Quit", WithText<QPushButton>(dialog, QStringLiteral("Quit")), {168, 279, 50, 16}, true, true, false},
        {"sources", Picture(dialog, "Add source files"), {16, 14, 17, 17}, true, true, true},
        {"destination", Picture(dialog, "Choose the destination folder"), {16, 38, 17, 17}, true, true, true},
        {"conventions frame",
         WithText<QGroupBox>(dialog, QStringLiteral("Naming Conventions")),
         {10, 61, 297, 71},
         true,
         true,
         false},
        {"job list", ListOfWindow(dialog, "File"), {10, 134, 297, 120}, true, true, false},
        {"convention list", ListOfWindow(dialog, "Select"), {13, 76, 290, 52}, true, true, false},
        {"destination text",
         WithText<QLabel>(dialog, QStringLiteral("  (undefined)")),
         {54, 42, 243, 9},
         true,
         true,
         false},
        {"required bytes", WithText<QLabel>(dialog, QStringLiteral("0 bytes")), {199, 260, 99, 9}, true, true, false},
        {"Available:", WithText<QLabel>(dialog, QStringLiteral("Available:")), {15, 260, 38, 9}, true, true, false},
        {"Required:", WithText<QLabel>(dialog, QStringLiteral("Required:")), {160, 260, 37, 9}, true, true, false},
        {"available bytes",
         WithText<QLabel>(dialog, QStringLiteral("----  bytes")),
         {62, 260, 86, 9},
         true,
         true,
         false},
        {"check box",
         WithText<QCheckBox>(dialog, QStringLiteral("Convert IEEE Floating Point to PCM")),
         {54, 17, 155, 10},
         false,
         true,
         false},
        {"Cancel", WithText<QPushButton>(dialog, QStringLiteral("Cancel")), {102, 279, 50, 16}, true, false, false},
        {"Clear all", Picture(dialog, "Clear all"), {231, 14, 17, 17}, false, true, true},
        {"Settings", Picture(dialog, "Settings"), {274, 15, 12, 12}, true, true, true},
    };
    // Process and Cancel have the same rectangle, and just one of them is visible at the start. A
    // change to the place of one has to be made to the other.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.widget, nullptr);
        const QRect expected = Units(dialog, c.units.x(), c.units.y(), c.units.width(), c.units.height());
        if (c.sizeFromPicture)
            EXPECT_EQ(c.widget->pos(), expected.topLeft());
        else
            EXPECT_EQ(c.widget->geometry(), expected);
        EXPECT_EQ(c.widget->isEnabled(), c.enabled);
        EXPECT_EQ(c.widget->isVisible(), c.visible);
    }
    // The focused first button answers Enter; Process does once no button has the focus.
    auto* process = WithText<QPushButton>(dialog, QStringLiteral("Process"));
    // An auto-default button takes over the default while it has the focus, and the focus is on
    // the source button here. Moving it to the list hands the default back to Process.
    EXPECT_FALSE(process->isDefault());
    ListOfWindow(dialog, "File")->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(process->isDefault());
    // Puts the focus back where it started, since the Tab walk below sets out from this button.
    Picture(dialog, "Add source files")->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(WithText<QCheckBox>(dialog, QStringLiteral("Convert IEEE Floating Point to PCM"))->isChecked());
    for (const char* name : {"Add source files", "Choose the destination folder", "Clear all", "Settings"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Picture(dialog, name)->ChosenPicture().isNull());
    }

    // The first control in reading order has the focus; Tab visits the enabled ones in that
    // order: the top row, the destination, the list and the conventions, then the buttons.
    auto* quit = WithText<QPushButton>(dialog, QStringLiteral("Quit"));
    auto* sources = Picture(dialog, "Add source files");
    EXPECT_EQ(QApplication::focusWidget(), sources);
    // Process, Cancel, the check box and "Clear all" are missing because Tab skips disabled and
    // hidden controls. The source button comes last to show that the walk closes its circle after
    // six steps.
    const std::vector<QWidget*> tabs = {Picture(dialog, "Settings"),
                                        Picture(dialog, "Choose the destination folder"),
                                        ListOfWindow(dialog, "File"),
                                        ListOfWindow(dialog, "Select"),
                                        quit,
                                        sources};
    // Each key goes to whatever has the focus now, so after one wrong stop the later ones are
    // likely to fail as well; the first failure is the one to read.
    for (QWidget* next : tabs) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->metaObject()->className();
    }
    // The whole chain, disabled and hidden controls included: Cancel stands where Process does.
    std::vector<QWidget*> chain;
    // The focus chain is a ring, so the walk ends when it is back at Process. Process itself is
    // therefore not in the collected list, which begins with its successor, Cancel.
    for (QWidget* widget = process->nextInFocusChain(); widget != process; widget = widget->nextInFocusChain()) {
        // The chain also holds labels, frames and inner widgets. Testing the TabFocus bit keeps
        // those that Tab can reach, StrongFocus included, as it contains that bit.
        if (widget->focusPolicy() & Qt::TabFocus)
            chain.push_back(widget);
    }
    const std::vector<QWidget*> order = {
        WithText<QPushButton>(dialog, QStringLiteral("Cancel")),
        quit,
        sources,
        WithText<QCheckBox>(dialog, QStringLiteral("Convert IEEE Floating Point to PCM")),
        Picture(dialog, "Clear all"),
        Picture(dialog, "Settings"),
        Picture(dialog, "Choose the destination folder"),
        ListOfWindow(dialog, "File"),
        ListOfWindow(dialog, "Select")};
    EXPECT_EQ(chain, order);

    const auto* banner = dialog.findChild<KCSideBanner*>();
    ASSERT_NE(banner, nullptr);
    // The banner must run the full height of the window, from its top left corner.
    EXPECT_EQ(banner->geometry(), QRect(0, 0, kBanner, dialog.height()));
    EXPECT_EQ(banner->Title(), QStringLiteral("Braidwell"));
    EXPECT_EQ(banner->Caption(), QStringLiteral("Interleave multiple mono sound files"));
    EXPECT_FALSE(banner->Icon().isNull());
    EXPECT_FALSE(dialog.windowIcon().isNull());
}

TEST_F(MainDlgTest, ListsFollowTheColumnRule)
{
    // The three widths add up to 4 less than the list's width: 139 + 46 + 111 = 296 for 300. The
    // first two keep the ratio of the given numbers, 30 to 10 here and 12 to 15 in the next line,
    // as near as whole pixels allow.
    EXPECT_EQ(ColumnWidths(300, {30, 10}), (std::vector<int>{139, 46, 111}));
    EXPECT_EQ(ColumnWidths(300, {12, 15}), (std::vector<int>{55, 69, 172}));

    // The window's lists in a font of known measure, so that their columns have known widths.
    const QFont desktop = QApplication::font();
    // Must come before the dialog is built, which takes its font from the application. The
    // expected widths below hold for this font and size alone.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    // Restores the font even when an ASSERT leaves the test early. Being declared before the
    // dialog, it runs after the dialog is destroyed, so the window doesn't see the change back.
    const auto restore = qScopeGuard([&] { QApplication::setFont(desktop); });
    CMainDlg dialog;
    Open(dialog);
    // The same rule shows in these widths: 222 + 85 + 239 = 546 for the list of 550, and 100 + 125
    // + 308 = 533 for the one of 537.
    const struct {
        const char* first;
        std::vector<int> widths;
        QStringList titles;
        std::vector<Qt::Alignment> alignments;
        int rows;
    } cases[] = {
        {"File",
         {222, 85, 239},  // the list is 550 pixels wide
         {QStringLiteral("File"), QStringLiteral("Channels"), QStringLiteral("Pct")},
         {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter},
         0},
        {"Select",
         {100, 125, 308},  // 537 pixels
         {QStringLiteral("Select"), QStringLiteral("Convention"), QStringLiteral("Example")},
         {Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignLeft},
         kConventionCount},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        CCellListCtrl* list = ListOfWindow(dialog, c.first);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->columnCount(), 3);
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(column);
            EXPECT_EQ(list->header()->sectionSize(column), c.widths[size_t(column)]);
            EXPECT_EQ(list->headerItem()->text(column), c.titles[column]);
            // The alignment may carry a vertical part too; the mask leaves just the horizontal one
            // to compare.
            EXPECT_EQ(list->headerItem()->textAlignment(column) & Qt::AlignHorizontal_Mask,
                      int(c.alignments[size_t(column)]));
        }
        EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
        EXPECT_EQ(list->GetItemCount(), c.rows);
    }
    CCellListCtrl* conventions = ListOfWindow(dialog, "Select");
    // Row numbers are indexes into NamingConventions(), so the list must keep the order of that
    // table.
    for (int row = 0; row < kConventionCount; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(conventions->CellText(row, 1), NamingConventions()[size_t(row)].text);
        EXPECT_EQ(conventions->CellText(row, 2), NamingConventions()[size_t(row)].Example());
        // The tool tip repeats the example, so that it can be read where the column is too narrow
        // for it.
        EXPECT_EQ(conventions->topLevelItem(row)->toolTip(2), NamingConventions()[size_t(row)].Example());
        // The conventions all start with their check set.
        EXPECT_EQ(conventions->CellCheck(row, 0), 1);
    }
}

TEST_F(MainDlgTest, EveryControlFitsInTheWindowAndShowsItsWholeText)
{
    CMainDlg dialog;
    Open(dialog);
    const QRect window = dialog.rect();
    // Direct children only: geometry() counts from the parent, so for deeper widgets it couldn't
    // be compared with the dialog's own rectangle.
    for (QWidget* control : dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        SCOPED_TRACE(control->metaObject()->className());
        EXPECT_TRUE(window.contains(control->geometry())) << control->geometry().x() << "," << control->geometry().y();
    }
    QStyle* style = dialog.style();
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        SCOPED_TRACE(label->text().toStdString());
        const QFontMetrics metrics = label->fontMetrics();
        // contentsRect() leaves out frame and margins, so the text is held against the room it is
        // really drawn in.
        EXPECT_LE(metrics.horizontalAdvance(label->text()), label->contentsRect().width());
        EXPECT_LE(metrics.height(), label->contentsRect().height());
    }
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        // Picture buttons are left out, as their width has nothing to do with a text.
        if (button->text().isEmpty() || qobject_cast<CHoverBitmapButton*>(button))
            continue;
        SCOPED_TRACE(button->text().toStdString());
        // The style's own margin counts as well, so the result depends on the style the tests run
        // under.
        const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + margin, button->width());
        EXPECT_LE(button->fontMetrics().height(), button->height());
    }
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
        // The box and the gap after it take their share first: with 13 and 6 pixels, a text of 100
        // needs a check box 119 wide.
        const int indicator = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box)
                              + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
        EXPECT_LE(indicator + box->fontMetrics().horizontalAdvance(box->text()), box->width());
    }
    auto* frame = WithText<QGroupBox>(dialog, QStringLiteral("Naming Conventions"));
    EXPECT_LE(frame->fontMetrics().horizontalAdvance(frame->title()), frame->width());
    // The picture buttons stay clear of their neighbours.
    for (const char* name : {"Add source files", "Choose the destination folder", "Clear all", "Settings"}) {
        SCOPED_TRACE(name);
        const QRect picture = Picture(dialog, name)->geometry();
        // Both neighbours are tested against each of the four pictures, so a picture that outgrows
        // its place is noticed here.
        for (QWidget* other :
             {static_cast<QWidget*>(WithText<QCheckBox>(dialog, QStringLiteral("Convert IEEE Floating Point to PCM"))),
              static_cast<QWidget*>(WithText<QLabel>(dialog, QStringLiteral("  (undefined)")))})
            EXPECT_FALSE(picture.intersects(other->geometry()));
    }
}

TEST_F(MainDlgTest, TheListTakesWhatTheWindowGainsAndTheSizeIsRemembered)
{
    // Both outlive the block below, whose end destroys the first window before the second one is
    // built from the same store.
    QSize grown;
    QRect list;
    {
        CMainDlg dialog;
        Open(dialog);
        const QSize first = dialog.size();
        CCellListCtrl* jobs = ListOfWindow(dialog, "File");
        const QRect listBefore = jobs->geometry();
        const QRect quitBefore = WithText<QPushButton>(dialog, QStringLiteral("Quit"))->geometry();
        const QRect settingsBefore = Picture(dialog, "Settings")->geometry();
        // A third is the measure: of the 120 pixels the list gains, the first column must get more
        // than 40.
        const int fileColumn = jobs->columnWidth(0);
        // Within the offscreen screen's 800 points of width.
        dialog.resize(first + QSize(120, 200));
        // Read back instead of computed, so that the later comparison uses the size the window
        // really took.
        grown = dialog.size();
        list = jobs->geometry();
        // Left and top stay and the right and bottom edges move by the full 120 and 200, so the
        // list takes the whole gain. The centred button below moves by half the width, 60.
        EXPECT_EQ(list, listBefore.adjusted(0, 0, 120, 200));
        // The buttons keep to the bottom, centred; the top row's right end keeps to the right edge.
        EXPECT_EQ(WithText<QPushButton>(dialog, QStringLiteral("Quit"))->geometry(), quitBefore.translated(60, 200));
        EXPECT_EQ(Picture(dialog, "Settings")->geometry(), settingsBefore.translated(120, 0));
        // Long take names get the room: the columns keep their shares.
        EXPECT_GT(jobs->columnWidth(0), fileColumn + 40);
        // Smaller than its controls need it never gets; the list keeps a few rows.
        dialog.resize(100, 100);
        // A request for 100 by 100 is held at the minimum size by Qt.
        EXPECT_EQ(dialog.size(), dialog.minimumSize());
        EXPECT_GE(jobs->height(), 3 * jobs->fontMetrics().height());
        // Leaves the minimum again before quitting. The remembered size then differs from both the
        // minimum and the first size, so neither can pass for it.
        dialog.resize(grown);
        QTest::mouseClick(WithText<QPushButton>(dialog, QStringLiteral("Quit")), Qt::LeftButton);
    }
    // The next start opens at the size the user left.
    CMainDlg again;
    Open(again);
    // The list's place is compared too, as the restored size has to reach the layout and not just
    // the window.
    EXPECT_EQ(again.size(), grown);
    EXPECT_EQ(ListOfWindow(again, "File")->geometry(), list);
}

TEST_F(MainDlgTest, ClosesOnlyByQuitOrTheCloseBoxWhenIdle)
{
    // The first two actions must leave the window open, the last two must close it.
    const struct {
        const char* name;
        std::function<void(CMainDlg&)> act;
        bool closes;
    } cases[] = {
        {"Escape", [](CMainDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false},
        {"Enter while Process is disabled",
         [](CMainDlg& d) {
             // Away from the source button, Enter would go to the default button Process. That one
             // is disabled with an empty list, so nothing may happen and the window must not
             // close.
             ListOfWindow(d, "File")->setFocus(Qt::TabFocusReason);
             QTest::keyClick(ListOfWindow(d, "File"), Qt::Key_Return);
         },
         false},
        {"close box", [](CMainDlg& d) { d.close(); }, true},
        {"Quit",
         [](CMainDlg& d) { QTest::mouseClick(WithText<QPushButton>(d, QStringLiteral("Quit")), Qt::LeftButton); },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window per case, because the closing cases use theirs up.
        CMainDlg dialog;
        Open(dialog);
        c.act(dialog);
        EXPECT_EQ(dialog.isVisible(), !c.closes);
        // m_bClosing must agree with what is seen: a key that is ignored may not leave it set.
        EXPECT_EQ(dialog.m_bClosing, c.closes);
        if (c.closes) {
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
        }
    }
}

TEST_F(MainDlgTest, SizeLabelsShowADestinationAndItsFreeBytes)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    CMainDlg dialog;
    Open(dialog);
    // Found by their starting texts, so both lookups must come before UpdateSizeLabels replaces
    // those texts.
    auto* available = WithText<QLabel>(dialog, QStringLiteral("----  bytes"));
    auto* destination = WithText<QLabel>(dialog, QStringLiteral("  (undefined)"));
    ASSERT_NE(available, nullptr);
    ASSERT_NE(destination, nullptr);
    EXPECT_FALSE(dialog.m_bDestinationDefined);

    // Sets the member directly, without the folder dialog; UpdateSizeLabels then derives the
    // labels and m_bDestinationDefined from it.
    dialog.m_strDestination = folder.path();
    std::uint64_t before = 0;
    ASSERT_TRUE(GetFreeSpace(folder.path(), before));
    dialog.UpdateSizeLabels();
    std::uint64_t after = 0;
    ASSERT_TRUE(GetFreeSpace(folder.path(), after));
    EXPECT_TRUE(dialog.m_bDestinationDefined);
    EXPECT_EQ(destination->text(), folder.path());
    // Other programs (and tests beside this one) write meanwhile: the label's count lies
    // between the two asked around it.
    ASSERT_TRUE(available->text().endsWith(QStringLiteral(" bytes"))) << available->text().toStdString();
    // Takes off " bytes", which is 6 characters, and then the separators: "1,234 bytes" becomes
    // "1,234" and then 1234.
    QString digits = available->text().chopped(6);
    digits.remove(ThousandsSeparator());
    // toULongLong gives 0 for a text that isn't a number, which could pass for a full disk; the
    // flag tells the two apart.
    bool isNumber = false;
    const std::uint64_t shown = digits.toULongLong(&isNumber);
    EXPECT_TRUE(isNumber) << available->text().toStdString();
    // Free space may rise or fall between the two readings, so the smaller one is the lower bound
    // whichever came first.
    EXPECT_GE(shown, std::min(before, after)) << available->text().toStdString();
    EXPECT_LE(shown, std::max(before, after)) << available->text().toStdString();

    // A path too long for the line loses its middle, keeping both ends.
    dialog.m_strDestination = QDir(folder.path()).filePath(QString(200, u'x') + QStringLiteral("/last"));
    // The folder with 200 x's in its name doesn't exist, so this call covers both the shortening
    // and the free bytes of a missing folder, shown as 0.
    dialog.UpdateSizeLabels();
    // U+2026 is the ellipsis character that stands for the part left out.
    EXPECT_TRUE(destination->text().contains(QChar(0x2026)));
    EXPECT_TRUE(destination->text().endsWith(QStringLiteral("last")));
    // Compared with the label's width in its own font: shortened is not enough, the text has to
    // fit.
    EXPECT_LE(destination->fontMetrics().horizontalAdvance(destination->text()), destination->width());
    EXPECT_EQ(available->text(), QStringLiteral("0 bytes"));
}

TEST_F(MainDlgTest, StartsWithTheStoredDestinationAndTransparencyAndWritesNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The slash at the end must survive loading and display, as the checks below compare the whole
    // string.
    const QString destination = folder.path() + u'/';
    // Stored before the dialog is built, since the window has to pick the values up by itself when
    // it starts.
    SetRawValue(QStringLiteral("File Settings/Destination"), destination);
    SetRawValue(QStringLiteral("Settings/ToolTipOpaque"), 300);
    CMainDlg dialog;
    Open(dialog);
    EXPECT_EQ(dialog.m_strDestination, destination);
    EXPECT_TRUE(dialog.m_bDestinationDefined);
    // 300 must arrive unchanged, without being cut to a smaller range on loading.
    EXPECT_EQ(dialog.m_nTooltipTransparency, 300);
    // Finding a label by the path proves that it is shown. The next line proves that the
    // placeholder for the free bytes has given way to a number or another text.
    EXPECT_NE(WithText<QLabel>(dialog, destination), nullptr);
    EXPECT_EQ(WithText<QLabel>(dialog, QStringLiteral("----  bytes")), nullptr);
    // With no work the run stays off, destination or not.
    auto* process = WithText<QPushButton>(dialog, QStringLiteral("Process"));
    ASSERT_NE(process, nullptr);
    EXPECT_FALSE(process->isEnabled());
    // Merely starting may not create a key that wasn't there, nor rewrite the one that was.
    EXPECT_FALSE(RawContains(QStringLiteral("File Settings/SourceFolder")));
    EXPECT_EQ(RawValue(QStringLiteral("File Settings/Destination")).toString(), destination);
}

// Help and version come before the window exists, so they work without any display.
TEST(BraidwellProgram, AnswersHelpAndVersionWithoutADisplay)
{
    const struct {
        const char* argument;
        QString expected;
    } cases[] = {
        {"--version", QStringLiteral("braidwell " BRAIDWELL_VERSION "\n")},
        {"--help", QStringLiteral("Usage: braidwell [options] [PATH...]\n")},
        {"-v", QStringLiteral("braidwell " BRAIDWELL_VERSION "\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        // Starts from the full environment so that the program still finds its libraries, then
        // drops the display variables. QT_QPA_PLATFORM goes too, as one set for the test run would
        // pick the platform for the program.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(BRAIDWELL_PROGRAM), {QString::fromLatin1(c.argument)});
        // Gives up after ten seconds, so a program that opens a window and waits fails the test
        // instead of hanging it.
        ASSERT_TRUE(program.waitForFinished(10000));
        // An exit code means something only after a normal exit, so a crash is checked for
        // separately.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());
        EXPECT_TRUE(output.contains(c.expected)) << output.toStdString();
    }
}

// Without a display the window can't open: the program says so and names the command line.
TEST(BraidwellProgram, WithoutADisplaySaysSoAndNamesTheCommandLine)
{
    // Two reasons are told apart: no display named at all, and one asked for that can't be opened.
    // Naming the xcb platform counts as asking, even with DISPLAY unset.
    const struct {
        const char* name;
        const char* display;  // nullptr: unset
        const char* platform;
        const char* reason;
    } cases[] = {
        {"none set", nullptr, nullptr, "none is set (DISPLAY and WAYLAND_DISPLAY are empty)"},
        {"one that isn't there", ":4711", nullptr, "none could be opened"},
        {"X named without a display", nullptr, "xcb", "none could be opened"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Clears all three first, so that a nullptr in the table really means unset whatever the
        // test run has in its environment.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        if (c.display)
            environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(c.display));
        if (c.platform)
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(c.platform));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(BRAIDWELL_PROGRAM), {});
        ASSERT_TRUE(program.waitForFinished(10000));
        // Reading empties the process's buffer, so the text is kept once for the check and for the
        // failure messages.
        const QString error = QString::fromLocal8Bit(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << error.toStdString();
        EXPECT_EQ(program.exitCode(), 1) << error.toStdString();
        // The table's reason is put in for %1, and the whole message is looked for, so other lines
        // from Qt around it do no harm.
        EXPECT_TRUE(error.contains(QStringLiteral("braidwell: the window needs a display, and %1.\n"
                                                  "To join files without one, use braidwell-cli")
                                       .arg(QLatin1String(c.reason))))
            << error.toStdString();
        // The message belongs on the error stream; standard output stays empty for whoever reads
        // it in a script.
        EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
    }
}

// The window's message boxes: room for the title bar, and the focus on the default button even
// with details to show.
TEST(MessageBoxes, AShortMessageKeepsRoomForItsTitleAndTheFocusIsOnOk)
{
    // Stands in for the main window. ModalAnswerer passes over dialogs without a parent, so the
    // box needs a window to belong to.
    QWidget window;
    window.show();
    // The first message has no details and the second has some, which gives its box more widgets
    // that could take the focus.
    for (const platform::Message& message :
         {platform::Message{QStringLiteral("Invalid Folder"), {}, platform::MessageIcon::Error},
          platform::Message{QStringLiteral("1 file left out"), QStringLiteral("a.wav: left out"), {}}}) {
        SCOPED_TRACE(message.text.toStdString());
        // The box opens over the window in front.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Filled in while the box is open and checked after it has closed, when it can no longer
        // be measured.
        int width = 0;
        int wanted = 0;
        bool focusOnOk = false;
        ModalAnswerer answerer;
        // Must be queued before ShowMessageBox, which doesn't return until the box is answered.
        // The locals captured by reference are still alive then, because the action runs inside
        // that call.
        answerer.Then([&](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            ASSERT_NE(box, nullptr);
            width = box->width();
            // The wanted width follows the font: at 7 pixels per average character it is 280.
            wanted = 40 * box->fontMetrics().averageCharWidth();
            focusOnOk = box->focusWidget() == box->button(QMessageBox::Ok);
            // Comes last, as the click closes the box that the lines above measure.
            box->button(QMessageBox::Ok)->click();
        });
        ShowMessageBox(message);
        // One message must open exactly one box. With none opened the count stays 0, and the width
        // checks alone wouldn't say why they failed.
        EXPECT_EQ(answerer.Answered(), 1);
        EXPECT_GE(width, wanted);
        EXPECT_TRUE(focusOnOk);
    }
}

// A path in a message is kept on one line where the screen has room: the text breaks between words.
TEST(MessageBoxes, APathIsNeverBrokenAfterItsSlashes)
{
    QWidget window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The one blank, before "boom", is where a line may break. Everything up to it has to stay in
    // one piece.
    const QString path = QStringLiteral("/media/recordist/SOUND-ROLL-042/day-3/scene-12/12-3 boom_Tr1.wav");
    int labelWidth = 0;
    int pathWidth = 0;
    ModalAnswerer answerer;
    answerer.Then([&](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        // The name Qt gives to the label that holds the text of a QMessageBox; the box may contain
        // other labels too.
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        labelWidth = label->contentsRect().width();
        // Measures the path up to its blank, the longest piece without a place to break between
        // words. A label at least this wide has no need to break it after a slash.
        pathWidth =
            label->fontMetrics().horizontalAdvance(QStringLiteral("/media/recordist/SOUND-ROLL-042/day-3/"
                                                                  "scene-12/12-3"));
        box->button(QMessageBox::Ok)->click();
    });
    // One arg() call fills both places marked %1, so the path appears twice and the text is far
    // too long for a single line.
    ShowMessageBox({QStringLiteral("Couldn't join %1 - its left half %1 no longer exists").arg(path), {}, {}});
    EXPECT_EQ(answerer.Answered(), 1);
    EXPECT_GE(labelWidth, pathWidth);
}

}  // namespace

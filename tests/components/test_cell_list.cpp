#include "components/CellListCtrl.h"
#include "components/DialogUnits.h"
#include "tests/common/QtPrinting.h"

#include <QAccessible>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const QColor kWhite(255, 255, 255);
const QColor kMauve(172, 142, 150);

class CellListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_list.resize(420, 240);
        m_list.InsertColumn(0, QStringLiteral("File"), 200);
        m_list.InsertColumn(1, QStringLiteral("Channels"), 80, Qt::AlignHCenter);
        m_list.InsertColumn(2, QStringLiteral("Pct"), 120);
        m_list.SetFullRowSelect(true);
        m_list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_list));
    }

    QStringList FirstColumn() const
    {
        QStringList texts;
        for (int row = 0; row < m_list.GetItemCount(); ++row)
            texts << m_list.CellText(row, 0);
        return texts;
    }

    QRect Cell(int row, int column) const
    {
        QRect rect;
        EXPECT_TRUE(m_list.GetCellRect(row, column, 0, rect));
        return rect;
    }

    QColor PixelAt(const QPoint& point) { return m_list.grab().toImage().pixelColor(point); }

    CCellListCtrl m_list;
};

TEST_F(CellListTest, OutOfRangeDoesNothing)
{
    m_list.InsertRow(0, QStringLiteral("only"));
    QRect rect;
    for (const auto& [row, column] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 3}}) {
        SCOPED_TRACE(testing::Message() << row << ", " << column);
        EXPECT_FALSE(m_list.SetCellText(row, column, QStringLiteral("x")));
        EXPECT_FALSE(m_list.SetCellText(row, column, QStringLiteral("x"), kWhite, kMauve));
        EXPECT_FALSE(m_list.SetCellBold(row, column, true));
        EXPECT_FALSE(m_list.SetCellCheck(row, column, 1));
        EXPECT_FALSE(m_list.ShowCellBar(row, column));
        EXPECT_FALSE(m_list.SetCellBarPercent(row, column, 50));
        EXPECT_FALSE(m_list.HideCellBar(row, column));
        EXPECT_FALSE(m_list.GetCellRect(row, column, 0, rect));
    }
    EXPECT_EQ(m_list.InsertRow(5, QStringLiteral("x")), -1);
    EXPECT_EQ(m_list.InsertRow(-1, QStringLiteral("x")), -1);
    EXPECT_FALSE(m_list.SetRowData(1, 7));
    EXPECT_EQ(m_list.GetRowData(1), 0u);
    EXPECT_FALSE(m_list.SelectRow(1));
    EXPECT_FALSE(m_list.DeleteRow(1));
    EXPECT_FALSE(m_list.EnsureRowVisible(-1));
    EXPECT_EQ(FirstColumn(), QStringList{QStringLiteral("only")});
    EXPECT_EQ(m_list.CellText(0, 1), QString());
    EXPECT_FALSE(m_list.IsCellBold(0, 0));
    EXPECT_EQ(m_list.CellCheck(0, 0), -1);
}

TEST_F(CellListTest, ASortedListReportsWhereEachRowLandedAndKeepsItsValue)
{
    m_list.SetSortedByText(true);
    const struct {
        const char* text;
        int landed;
    } inserts[] = {{" b.wav", 0}, {" Take 10.wav", 1}, {" a.wav", 0}, {" Take 2.wav", 2}, {" B.wav", 2}};
    quint32 value = 100;
    for (const auto& insert : inserts) {
        const int landed = m_list.InsertRow(m_list.GetItemCount(), QString::fromUtf8(insert.text));
        EXPECT_EQ(landed, insert.landed) << insert.text;
        m_list.SetRowData(landed, value++);
    }
    EXPECT_EQ(FirstColumn(), (QStringList{QStringLiteral(" a.wav"), QStringLiteral(" b.wav"), QStringLiteral(" B.wav"),
                                          QStringLiteral(" Take 2.wav"), QStringLiteral(" Take 10.wav")}));
    EXPECT_EQ(m_list.GetRowData(0), 102u);
    EXPECT_EQ(m_list.GetRowData(1), 100u);
    EXPECT_EQ(m_list.GetRowData(2), 104u);
    EXPECT_EQ(m_list.GetRowData(3), 103u);
    EXPECT_EQ(m_list.GetRowData(4), 101u);
}

TEST_F(CellListTest, AnUnsortedListKeepsTheGivenPositions)
{
    EXPECT_EQ(m_list.InsertRow(0, QStringLiteral("z")), 0);
    EXPECT_EQ(m_list.InsertRow(0, QStringLiteral("y")), 0);
    EXPECT_EQ(m_list.InsertRow(2, QStringLiteral("a")), 2);
    EXPECT_EQ(FirstColumn(), (QStringList{QStringLiteral("y"), QStringLiteral("z"), QStringLiteral("a")}));
}

TEST_F(CellListTest, CellsKeepTheirOwnColoursAndBoldness)
{
    m_list.InsertRow(0, QStringLiteral(" notes.wav"), kWhite, kMauve);
    m_list.SetCellText(0, 1, QStringLiteral("-"), kWhite, kMauve);
    m_list.SetCellText(0, 2, QStringLiteral("Source invalid"), kWhite, kMauve);
    EXPECT_EQ(m_list.CellTextColour(0, 0), kWhite);
    EXPECT_EQ(m_list.CellBackColour(0, 2), kMauve);
    m_list.SetCellText(0, 2, QStringLiteral("Still invalid"));
    EXPECT_EQ(m_list.CellText(0, 2), QStringLiteral("Still invalid"));
    EXPECT_EQ(m_list.CellBackColour(0, 2), kMauve);
    m_list.SetCellText(0, 1, QStringLiteral("2"), QColor(), QColor());
    EXPECT_FALSE(m_list.CellBackColour(0, 1).isValid());

    m_list.InsertRow(1, QStringLiteral(" plain.wav"));
    EXPECT_FALSE(m_list.CellTextColour(1, 0).isValid());
    m_list.SetCellBold(1, 0, true);
    EXPECT_TRUE(m_list.IsCellBold(1, 0));
    EXPECT_FALSE(m_list.IsCellBold(1, 1));
    m_list.SetCellBold(1, 0, false);
    EXPECT_FALSE(m_list.IsCellBold(1, 0));

    // The mauve is what the cell shows, away from its text.
    const QRect cell = Cell(0, 2);
    EXPECT_EQ(PixelAt(QPoint(cell.right() - 3, cell.center().y())), kMauve);
}

TEST_F(CellListTest, TheUserTogglesCheckBoxesWithMouseAndSpaceBar)
{
    m_list.InsertRow(0, QString());
    m_list.SetCellText(0, 1, QStringLiteral("*.L/.R"));
    m_list.SetCellCheck(0, 0, 1);
    EXPECT_EQ(m_list.CellCheck(0, 0), 1);

    const QRect cell = Cell(0, 0);
    QPoint onBox(cell.left() + 1, cell.center().y());
    while (m_list.SubItemHitTest(onBox).flags != CCellListCtrl::HitOnStateIcon && onBox.x() < cell.right())
        ++onBox.rx();
    ASSERT_EQ(m_list.SubItemHitTest(onBox).flags, CCellListCtrl::HitOnStateIcon);
    const QPoint inViewport = onBox - m_list.viewport()->geometry().topLeft() + QPoint(4, 0);
    QTest::mouseClick(m_list.viewport(), Qt::LeftButton, {}, inViewport);
    EXPECT_EQ(m_list.CellCheck(0, 0), 0);

    m_list.SelectRow(0);
    m_list.setFocus();
    QTest::keyClick(&m_list, Qt::Key_Space);
    EXPECT_EQ(m_list.CellCheck(0, 0), 1);
}

// Come to by the keyboard, the list selects its current row (the first without one), so that the
// row shows where the keys act; rows already selected, or a click, keep the selection as it is.
TEST_F(CellListTest, KeyboardFocusSelectsTheCurrentRowWhenNoneIsSelected)
{
    const struct {
        const char* name;
        Qt::FocusReason reason;
        int current;   // -1: none
        int selected;  // -1: none
        QList<int> expected;
    } cases[] = {
        {"Tab, no current row", Qt::TabFocusReason, -1, -1, {0}},
        {"Shift+Tab, a current row unselected", Qt::BacktabFocusReason, 2, -1, {2}},
        {"Alt and a letter", Qt::ShortcutFocusReason, 1, -1, {1}},
        {"Tab, a row selected", Qt::TabFocusReason, 0, 1, {1}},
        {"a click", Qt::MouseFocusReason, 2, -1, {}},
        {"the window activated", Qt::ActiveWindowFocusReason, 2, -1, {}},
    };
    m_list.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_list));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_list.DeleteAllRows();
        for (const char* name : {"a", "b", "c"})
            m_list.InsertRow(m_list.GetItemCount(), QString::fromLatin1(name));
        m_list.clearFocus();
        m_list.selectionModel()->clear();
        if (c.current >= 0) {
            m_list.selectionModel()->setCurrentIndex(m_list.model()->index(c.current, 0),
                                                     QItemSelectionModel::NoUpdate);
        }
        if (c.selected >= 0)
            m_list.topLevelItem(c.selected)->setSelected(true);
        m_list.setFocus(c.reason);
        ASSERT_TRUE(m_list.hasFocus());
        QList<int> selected;
        for (int row = m_list.GetNextSelectedItem(-1); row >= 0; row = m_list.GetNextSelectedItem(row))
            selected << row;
        EXPECT_EQ(selected, c.expected);
        if (c.selected < 0 && !c.expected.isEmpty()) {
            EXPECT_EQ(m_list.indexOfTopLevelItem(m_list.currentItem()), c.expected.front());
        }
    }
}

TEST_F(CellListTest, ABarFillsItsShareOfTheCellAndHidesTheText)
{
    m_list.InsertRow(0, QStringLiteral(" Take.wav"));
    m_list.SetCellText(0, 2, QStringLiteral("Pending"));
    const QRect cell = Cell(0, 2);
    const QColor plain = PixelAt(QPoint(cell.left() + cell.width() / 4, cell.center().y()));

    ASSERT_TRUE(m_list.ShowCellBar(0, 2));
    EXPECT_TRUE(m_list.IsCellBarShown(0, 2));
    EXPECT_EQ(m_list.CellBarPercent(0, 2), 0);
    m_list.SetCellBarPercent(0, 2, 50);
    QApplication::processEvents();
    const QImage shown = m_list.grab().toImage();
    const QColor filled = shown.pixelColor(cell.left() + cell.width() / 4, cell.center().y());
    const QColor empty = shown.pixelColor(cell.left() + cell.width() * 3 / 4, cell.center().y());
    EXPECT_NE(filled, empty);
    // The style shades its bar; its hue is the highlight's.
    EXPECT_NEAR(filled.hue(), m_list.palette().color(QPalette::Highlight).hue(), 8);
    EXPECT_LT(empty.saturation(), 60);

    // A screen reader reads the bar's percentage as the cell's text, and the text again once it goes.
    const auto spoken = [this] {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&m_list);
        return list->tableInterface()->cellAt(0, 2)->text(QAccessible::Name);
    };
    EXPECT_EQ(spoken(), QStringLiteral("50%"));
    m_list.SetCellBarPercent(0, 2, 250);
    EXPECT_EQ(m_list.CellBarPercent(0, 2), 100);
    EXPECT_EQ(spoken(), QStringLiteral("100%"));
    m_list.HideCellBar(0, 2);
    EXPECT_FALSE(m_list.IsCellBarShown(0, 2));
    EXPECT_EQ(m_list.CellText(0, 2), QStringLiteral("Pending"));
    EXPECT_EQ(spoken(), QStringLiteral("Pending"));
    EXPECT_EQ(PixelAt(QPoint(cell.left() + cell.width() / 4, cell.center().y())), plain);
}

TEST_F(CellListTest, ASelectedRowsBarLiesOnTheSelectionColour)
{
    m_list.InsertRow(0, QStringLiteral(" Take.wav"));
    m_list.SetCellText(0, 1, QStringLiteral("2"));
    m_list.ShowCellBar(0, 2);
    m_list.SetCellBarPercent(0, 2, 50);
    m_list.SelectRow(0);
    // Without the focus frame, which lies over the row's edges.
    m_list.clearFocus();
    const QImage shown = m_list.grab().toImage();
    const QRect text = Cell(0, 1);
    const QColor highlight = m_list.palette().color(QPalette::Highlight);
    // The cell's edges, around the bar, against the row's text cell at the same height.
    const QRect bar = Cell(0, 2);
    for (const QPoint& edge : {QPoint(bar.left(), bar.center().y()), QPoint(bar.right(), bar.center().y()),
                               QPoint(bar.center().x(), bar.top()), QPoint(bar.center().x(), bar.bottom())}) {
        SCOPED_TRACE(testing::Message() << edge.x() << ", " << edge.y());
        const QColor selection = shown.pixelColor(text.left() + 2, edge.y());
        EXPECT_EQ(shown.pixelColor(edge), selection);
        EXPECT_LE(std::abs(selection.hue() - highlight.hue()), 4);
        EXPECT_LE(std::abs(selection.lightness() - highlight.lightness()), 8);
    }
}

TEST_F(CellListTest, TheEmptyPartOfABarStandsApartFromTheCellInLightAndDarkPalettes)
{
    m_list.InsertRow(0, QStringLiteral(" Take.wav"));
    m_list.ShowCellBar(0, 2);
    m_list.SetCellBarPercent(0, 2, 25);
    QPalette dark = m_list.palette();
    dark.setColor(QPalette::Window, QColor(0x2d, 0x2f, 0x33));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1f, 0x22));
    dark.setColor(QPalette::Text, QColor(0xe6, 0xe6, 0xe6));
    const QRect cell = Cell(0, 2);
    for (const QPalette& palette : {m_list.palette(), dark}) {
        SCOPED_TRACE(palette.color(QPalette::Base).name().toStdString());
        m_list.setPalette(palette);
        const QImage shown = m_list.grab().toImage();
        const QColor background = shown.pixelColor(cell.left(), cell.center().y());
        EXPECT_EQ(background, palette.color(QPalette::Base));
        const QColor empty = shown.pixelColor(cell.left() + cell.width() * 3 / 4, cell.center().y());
        EXPECT_GE(std::abs(empty.lightness() - background.lightness()), 20);
    }
}

TEST_F(CellListTest, SelectsDeletesAndFindsSelectedRows)
{
    for (const char* text : {"a", "b", "c", "d"})
        m_list.InsertRow(m_list.GetItemCount(), QString::fromLatin1(text));
    m_list.SelectRow(1);
    EXPECT_TRUE(m_list.IsRowSelected(1));
    EXPECT_EQ(m_list.currentItem(), m_list.topLevelItem(1));
    m_list.topLevelItem(3)->setSelected(true);
    EXPECT_EQ(m_list.GetNextSelectedItem(-1), 1);
    EXPECT_EQ(m_list.GetNextSelectedItem(1), 3);
    EXPECT_EQ(m_list.GetNextSelectedItem(3), -1);
    EXPECT_TRUE(m_list.DeleteRow(1));
    EXPECT_EQ(FirstColumn(), (QStringList{QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_TRUE(m_list.DeleteAllRows());
    EXPECT_EQ(m_list.GetItemCount(), 0);
}

TEST_F(CellListTest, GeometryOfCellsAndHeader)
{
    m_list.InsertRow(0, QStringLiteral(" Take.wav"));
    const QRect first = Cell(0, 0);
    const QRect second = Cell(0, 1);
    EXPECT_EQ(first.right() + 1, second.left());
    const CCellListCtrl::HitTestInfo hit = m_list.SubItemHitTest(second.center());
    EXPECT_EQ(hit.row, 0);
    EXPECT_EQ(hit.column, 1);
    EXPECT_EQ(hit.flags, CCellListCtrl::HitOnLabel);
    EXPECT_EQ(m_list.SubItemHitTest(QPoint(second.center().x(), first.bottom() + 40)).row, -1);

    const QRect headerItem = m_list.GetHeaderItemRect(1);
    EXPECT_EQ(headerItem.left(), second.left());
    EXPECT_EQ(headerItem.width(), 80);
    EXPECT_LE(headerItem.bottom(), first.top());
    EXPECT_EQ(m_list.SubItemHitTest(headerItem.center()).row, -1);
    EXPECT_EQ(m_list.GetHorizontalScrollPosition(), 0);
}

TEST_F(CellListTest, TheFocusFrameRunsAcrossTheWholeRow)
{
    for (const char* text : {" a.wav", " b.wav", " c.wav"}) {
        const int row = m_list.InsertRow(m_list.GetItemCount(), QString::fromLatin1(text));
        m_list.SetCellText(row, 1, QStringLiteral("2"));
        m_list.SetCellText(row, 2, QStringLiteral("Pending"));
    }
    m_list.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_list));
    m_list.SelectRow(1);
    m_list.clearFocus();
    const QImage unfocused = m_list.grab().toImage();
    m_list.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(m_list.hasFocus());
    const QImage focused = m_list.grab().toImage();

    // The frame is what focus adds; it reaches both ends of the row.
    auto framed = [&](const QRect& cell) {
        int changed = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                changed += focused.pixelColor(x, y) != unfocused.pixelColor(x, y);
        return changed;
    };
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        EXPECT_GE(framed(Cell(1, column)), Cell(1, column).width());
    }
    EXPECT_EQ(framed(Cell(0, 2)), 0);
}

TEST_F(CellListTest, BoldCellsAreDrawnInTheListsFont)
{
    QWidget window;
    window.resize(520, 260);
    m_list.setParent(&window);
    m_list.setGeometry(0, 0, 520, 260);
    m_list.show();
    const QString text = QStringLiteral("Dialogue.wav");
    for (int row = 0; row < 3; ++row)
        m_list.InsertRow(row, text);
    // Before and after the window sets its own font.
    m_list.SetCellBold(0, 0, true);
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSize(15);
    window.setFont(font);
    m_list.SetCellBold(1, 0, true);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage shown = m_list.grab().toImage();

    // How far the text's ink runs across its cell.
    auto inkWidth = [&](int row) {
        const QRect cell = Cell(row, 0);
        int first = -1;
        int last = -1;
        for (int x = cell.left(); x <= cell.right(); ++x) {
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                if (shown.pixelColor(x, y).lightness() < 128) {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
            }
        }
        return first < 0 ? 0 : last - first + 1;
    };
    QFont bold = font;
    bold.setBold(true);
    const int expected = QFontMetrics(bold).boundingRect(text).width();
    EXPECT_GT(expected, QFontMetrics(font).boundingRect(text).width());
    EXPECT_NEAR(inkWidth(0), expected, 4);
    EXPECT_EQ(inkWidth(1), inkWidth(0));
    EXPECT_NEAR(inkWidth(2), QFontMetrics(font).boundingRect(text).width(), 4);
    m_list.setParent(nullptr);
}

TEST_F(CellListTest, HeaderImagesDropTheirMagenta)
{
    QPixmap strip(48, 16);
    strip.fill(Qt::magenta);
    QPainter painter(&strip);
    painter.fillRect(16 + 3, 3, 10, 10, Qt::black);
    painter.end();
    m_list.SetHeaderImageList(strip, Qt::magenta);
    EXPECT_TRUE(m_list.SetHeaderItemImage(0, 1));
    EXPECT_FALSE(m_list.SetHeaderItemImage(0, 3));
    const QImage image = m_list.headerItem()->icon(0).pixmap(16, 16).toImage();
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(image.pixelColor(8, 8), QColor(Qt::black));
}

TEST_F(CellListTest, AnEmptyListSaysSo)
{
    const QImage empty = m_list.grab().toImage();
    const QRect band =
        QRect(0, m_list.header()->geometry().bottom() + 10, m_list.width(), 16)
            .translated(0, m_list.viewport()->geometry().top() - m_list.header()->geometry().bottom() - 1);
    auto darkPixelsIn = [](const QImage& image, const QRect& area) {
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                dark += image.pixelColor(x, y).lightness() < 128;
        return dark;
    };
    EXPECT_GT(darkPixelsIn(empty, band), 20);
    m_list.InsertRow(0, QString());
    EXPECT_EQ(darkPixelsIn(m_list.grab().toImage(), band), 0);
}

// The window's two lists, laid out as the window does: the list's width in pixels from its
// width in dialog units and the dialog font, every column but the last its share of
// 64ths, the last the rest, and the blank header image beside every text.
TEST(CellListHeader, TextsFitTheColumnsOfTheWindowInTheWindowsFont)
{
    const struct {
        int dialogUnits;
        std::vector<std::pair<const char*, int>> columns;  // text, share (0: the rest)
    } lists[] = {{297, {{"File", 30}, {"Channels", 10}, {"Pct", 0}}},
                 {290, {{"Select", 12}, {"Convention", 15}, {"Example", 0}}}};
    QPixmap strip(48, 16);
    strip.fill(Qt::magenta);
    QPainter painter(&strip);
    painter.drawRect(16 + 2, 2, 11, 11);
    painter.end();

    // The desktop's font at the sizes desktops use.
    for (const qreal points : {8.0, 10.0, 12.0}) {
        for (const auto& list : lists) {
            SCOPED_TRACE(points);
            QWidget window;
            QFont font = QApplication::font();
            font.setPointSizeF(points);
            window.setFont(font);
            auto* view = new CCellListCtrl(&window);
            view->resize(DialogUnitRect(window, 0, 0, list.dialogUnits, 0).width(), 200);
            const int width = view->width() - 2;
            int used = 0;
            for (int column = 0; column < int(list.columns.size()); ++column) {
                const auto& [text, share] = list.columns[size_t(column)];
                const int columnWidth = share ? share * width / 64 : width - used - 2;
                used += columnWidth;
                view->InsertColumn(column, QString::fromLatin1(text), columnWidth);
            }
            view->SetHeaderImageList(strip, Qt::magenta);
            for (int column = 0; column < view->columnCount(); ++column)
                EXPECT_TRUE(view->SetHeaderItemImage(column, 0));
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            for (int column = 0; column < view->columnCount(); ++column) {
                SCOPED_TRACE(view->headerItem()->text(column).toStdString());
                EXPECT_LE(view->header()->sectionSizeHint(column), view->header()->sectionSize(column));
            }
        }
    }
}

}  // namespace

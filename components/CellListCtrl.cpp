/*
 * Builds a flat, multi-column list on a tree widget: each row is a top-level item, and what a cell
 * shows or carries lives in that item's data roles. Columns must be added first, since a row can't
 * be inserted while there are none. Row and cell methods look their item up through Cell(), which
 * turns a bad index into null, so that callers get false, -1 or an empty value. The bar methods
 * only write roles; the delegate reads these when it paints the cell. Points and rectangles
 * exchanged with callers are in the control's own coordinates, not the viewport's.
 */
#include "components/CellListCtrl.h"

#include <QAccessible>

#include "platform/NameOrder.h"

#include <QApplication>
#include <QBitmap>
#include <QFocusEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// A progress bar's value as a screen reader says it.
QString PercentText(int percent)
{
    // Only %1 is a place marker, so the lone percent sign stays: 40 gives "40%".
    return QStringLiteral("%1%").arg(percent);
}

// Roles from Qt::UserRole up don't collide with Qt's own. The row data is kept in column 0 only,
// the two bar roles in each cell that has a bar.
constexpr int kRowDataRole = Qt::UserRole;
constexpr int kBarShownRole = Qt::UserRole + 1;
constexpr int kBarPercentRole = Qt::UserRole + 2;
constexpr int kBarInset = 2;
constexpr int kEmptyTextTop = 10;

// A little of the text's colour in the base's.
float Blend(float base, float text)
{
    // A black base (0.0) under white text (1.0) gives 0.15, and a white base under black text
    // gives 0.85, so the shade moves the right way on dark and light palettes alike.
    return base + (text - base) * 0.15f;
}

// Draws a cell's progress bar, in the style's own look, in place of its text.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A cell that never had a bar holds nothing under this role; the invalid value reads as
        // false and the cell is drawn as text.
        if (!index.data(kBarShownRole).toBool()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem cell(option);
        initStyleOption(&cell, index);
        const QWidget* widget = cell.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        // The cell's own background, or the selection's, as its text cells have.
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, widget);
        QStyleOptionProgressBar bar;
        // initFrom also takes over the widget's whole rectangle, which is why the cell's own inset
        // rectangle has to be set after it.
        bar.initFrom(widget);
        // The empty part of the bar in a shade of its own: in the style's colour, the list's
        // base, it would vanish into the cell on a dark palette.
        const QColor base = bar.palette.color(QPalette::Base);
        const QColor text = bar.palette.color(QPalette::Text);
        bar.palette.setColor(QPalette::Base,
                             QColor::fromRgbF(Blend(base.redF(), text.redF()), Blend(base.greenF(), text.greenF()),
                                              Blend(base.blueF(), text.blueF())));
        bar.rect = cell.rect.adjusted(kBarInset, kBarInset, -kBarInset, -kBarInset);
        bar.minimum = 0;
        bar.maximum = 100;
        bar.progress = index.data(kBarPercentRole).toInt();
        bar.textVisible = false;
        // Styles take the bar's direction from this flag; without it the bar may be drawn as a
        // vertical one.
        bar.state |= QStyle::State_Horizontal;
        style->drawControl(QStyle::CE_ProgressBar, &bar, painter, widget);
    }
};

// A header image without a visible pixel shows nothing, so it takes no room from the text.
QIcon HeaderImage(const QPixmap& image)
{
    // In this format each pixel is one QRgb whatever the pixmap held, so a scan line can be read
    // as an array of them.
    const QImage pixels = image.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        if (std::any_of(line, line + pixels.width(), [](QRgb pixel) { return qAlpha(pixel) != 0; }))
            return QIcon(image);
    }
    return QIcon();
}

}  // namespace

CCellListCtrl::CCellListCtrl(QWidget* parent) : QTreeWidget(parent), m_collator(FileNameCollator())
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // The view may measure one row and use its height for all, so every row has to be equally
    // high.
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A tree widget starts with one column; from zero, InsertColumn's indexes match the columns
    // the caller adds.
    setColumnCount(0);
    // The view doesn't take ownership of a delegate; the parent given here does.
    setItemDelegate(new CellDelegate(this));
    header()->setSectionsMovable(false);
    // A stretched last section would override the width that FitLastColumn works out.
    header()->setStretchLastSection(false);
}

// Returns the new column's index, or -1 when it is outside 0 to the present count. The header
// grows at its right end, so the labels are collected and set again in their new order: X inserted
// at 1 into A, B gives A, X, B.
int CCellListCtrl::InsertColumn(int column, const QString& text, int width, Qt::Alignment alignment)
{
    const int count = columnCount();
    if (column < 0 || column > count)
        return -1;
    QStringList labels;
    for (int i = 0; i < count; ++i)
        labels << headerItem()->text(i);
    labels.insert(column, text);
    setColumnCount(count + 1);
    setHeaderLabels(labels);
    m_alignments.insert(m_alignments.begin() + column, alignment | Qt::AlignVCenter);
    headerItem()->setTextAlignment(column, m_alignments[size_t(column)]);
    setColumnWidth(column, width);
    // Only an appended column becomes the last one, so only then does its width become the limit
    // FitLastColumn works with.
    if (column == count)
        m_nLastColumnWidth = width;
    if (m_bLastColumnFits)
        FitLastColumn();
    return column;
}

// Turning this off leaves the last column at the width it has now.
void CCellListCtrl::SetLastColumnFitsView(bool fits)
{
    m_bLastColumnFits = fits;
    if (fits)
        FitLastColumn();
}

void CCellListCtrl::SetColumnWidths(const std::vector<int>& widths)
{
    for (int column = 0; column < columnCount() && column < int(widths.size()); ++column)
        setColumnWidth(column, widths[size_t(column)]);
    // Only a full set has a width for the last column. With four columns and three widths, back()
    // belongs to the third, so the remembered width stays.
    if (!widths.empty() && int(widths.size()) == columnCount())
        m_nLastColumnWidth = widths.back();
    if (m_bLastColumnFits)
        FitLastColumn();
}

void CCellListCtrl::FitLastColumn()
{
    // Gives the last column what the others leave free, up to the width asked for. With others at
    // 380 and 200 asked for, a view of 500 gives 120, and a view of 800 gives 200 again: the asked
    // width is remembered apart from the shrunk one. When nothing is left free, the room counts as
    // the header's minimum section size.
    const int last = columnCount() - 1;
    if (last < 0)
        return;
    int others = 0;
    for (int column = 0; column < last; ++column)
        others += columnWidth(column);
    // A list not shown yet has not laid out its viewport: it will have no scroll bar at first.
    const int viewWidth = isVisible() ? viewport()->width() : contentsRect().width();
    const int room = std::max(viewWidth - others, header()->minimumSectionSize());
    setColumnWidth(last, std::min(m_nLastColumnWidth, room));
}

bool CCellListCtrl::viewportEvent(QEvent* event)
{
    // The vertical scroll bar came or went: the viewport's width changed.
    if (event->type() == QEvent::Resize && m_bLastColumnFits)
        FitLastColumn();
    return QTreeWidget::viewportEvent(event);
}

void CCellListCtrl::SetFullRowSelect(bool fullRow)
{
    // The focus mark goes with the selection: across the whole row, or on one cell.
    setSelectionBehavior(fullRow ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    setAllColumnsShowFocus(fullRow);
}

bool CCellListCtrl::IsRowSelected(int row) const
{
    const QTreeWidgetItem* item = Cell(row, 0);
    return item && item->isSelected();
}

// Start with -1, then pass the row last returned, until -1 comes back. With rows 2 and 5 selected,
// -1 gives 2, 2 gives 5 and 5 gives -1.
int CCellListCtrl::GetNextSelectedItem(int after) const
{
    for (int row = after + 1; row < topLevelItemCount(); ++row) {
        if (topLevelItem(row)->isSelected())
            return row;
    }
    return -1;
}

CCellListCtrl::HitTestInfo CCellListCtrl::SubItemHitTest(const QPoint& point) const
{
    HitTestInfo info;
    // indexAt and visualRect work in viewport coordinates, so the point is moved there first. A
    // point on the header or a scroll bar falls outside and returns the info as it was created.
    const QPoint inViewport = point - viewport()->geometry().topLeft();
    if (!viewport()->rect().contains(inViewport))
        return info;
    const QModelIndex index = indexAt(inViewport);
    if (!index.isValid())
        return info;
    info.row = index.row();
    info.column = index.column();
    const QRect cell = visualRect(index);
    // Only a cell with a check state set, as SetCellCheck does, has data under this role.
    const bool hasCheck = index.data(Qt::CheckStateRole).isValid();
    // The check box counts as its indicator and a margin on both sides: an indicator of 13 and
    // margins of 2 make the cell's first 17 pixels a hit on the box.
    const int checkWidth = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this)
                           + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this);
    info.flags = hasCheck && inViewport.x() < cell.left() + checkWidth ? HitOnStateIcon : HitOnLabel;
    return info;
}

bool CCellListCtrl::EnsureRowVisible(int row)
{
    QTreeWidgetItem* item = Cell(row, 0);
    if (!item)
        return false;
    scrollToItem(item, QAbstractItemView::EnsureVisible);
    return true;
}

int CCellListCtrl::GetHorizontalScrollPosition() const
{
    return horizontalScrollBar()->value();
}

QRect CCellListCtrl::GetHeaderItemRect(int column) const
{
    if (column < 0 || column >= columnCount())
        return {};
    const QHeaderView* bar = header();
    // The section's position already allows for horizontal scrolling, so the left edge can be
    // negative. The translation moves the rectangle from the header's coordinates to the
    // control's.
    return QRect(bar->sectionViewportPosition(column), 0, bar->sectionSize(column), bar->height())
        .translated(bar->geometry().topLeft());
}

void CCellListCtrl::SetHeaderImageList(const QPixmap& strip, const QColor& transparent)
{
    m_headerImages.clear();
    const int size = strip.height();
    // The strip is cut into squares as wide as it is high: 40 by 16 pixels gives two images, and
    // the last 8 pixels are left out. Without the size test an empty pixmap would loop for ever,
    // as left would never grow.
    for (int left = 0; size > 0 && left + size <= strip.width(); left += size) {
        QPixmap image = strip.copy(left, 0, size, size);
        // With MaskInColor the pixels of the given colour are the ones that become transparent.
        image.setMask(image.createMaskFromColor(transparent, Qt::MaskInColor));
        m_headerImages.push_back(HeaderImage(image));
    }
}

bool CCellListCtrl::SetHeaderItemImage(int column, int image)
{
    if (column < 0 || column >= columnCount() || image < 0 || image >= int(m_headerImages.size()))
        return false;
    headerItem()->setIcon(column, m_headerImages[size_t(image)]);
    return true;
}

QTreeWidgetItem* CCellListCtrl::Cell(int row, int column) const
{
    // An item stands for a whole row, so each valid column gives the same pointer, and callers
    // pass the column on to the item's methods themselves. In a list without columns even column 0
    // is out of range.
    if (row < 0 || row >= topLevelItemCount() || column < 0 || column >= columnCount())
        return nullptr;
    return topLevelItem(row);
}

int CCellListCtrl::SortedPosition(const QString& text) const
{
    // Relies on the rows being in the collator's order by their first column; SetCellText doesn't
    // move a row whose text it changes. Looking for "c" in a, c, c, e: the middle is 2 and low
    // becomes 3, then the middle is 3 and high becomes 3, so the answer is 3, after both equal
    // rows.
    int low = 0;
    int high = topLevelItemCount();
    // Rows added in their order land at the end: one comparison, not a search.
    if (high > 0 && m_collator.compare(topLevelItem(high - 1)->text(0), text) <= 0)
        return high;
    // After every row that sorts equal, as rows of the same text keep their order.
    while (low < high) {
        const int middle = (low + high) / 2;
        if (m_collator.compare(topLevelItem(middle)->text(0), text) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// Returns where the row landed, which in a sorted list may not be the row asked for, so callers
// must go on with the returned index. The requested row has to be in range even when sorting then
// ignores it.
int CCellListCtrl::InsertRow(int row, const QString& text)
{
    if (row < 0 || row > topLevelItemCount() || columnCount() == 0)
        return -1;
    const int at = m_bSorted ? SortedPosition(text) : row;
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setData(0, kRowDataRole, 0u);
    // This replaces the default flags: rows can't be dragged, and SetCellCheck has to add the
    // checkable flag itself.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    for (int column = 0; column < columnCount(); ++column)
        item->setTextAlignment(column, m_alignments[size_t(column)]);
    // The item is filled before it joins the list, so its setters cause no change signals. From
    // here on the list owns it.
    insertTopLevelItem(at, item);
    return at;
}

int CCellListCtrl::InsertRow(int row, const QString& text, const QColor& textColour, const QColor& backColour)
{
    const int at = InsertRow(row, text);
    // The colours go to the row where the text landed, not to the one asked for.
    if (at >= 0)
        SetCellText(at, 0, text, textColour, backColour);
    return at;
}

bool CCellListCtrl::SetCellText(int row, int column, const QString& text)
{
    QTreeWidgetItem* item = Cell(row, column);
    if (!item)
        return false;
    item->setText(column, text);
    return true;
}

bool CCellListCtrl::SetCellText(int row, int column, const QString& text, const QColor& textColour,
                                const QColor& backColour)
{
    QTreeWidgetItem* item = Cell(row, column);
    if (!item)
        return false;
    item->setText(column, text);
    // An invalid colour removes the cell's own brush, and the cell goes back to the list's usual
    // colours. The overload without colours leaves the brushes alone.
    item->setData(column, Qt::ForegroundRole, textColour.isValid() ? QVariant(QBrush(textColour)) : QVariant());
    item->setData(column, Qt::BackgroundRole, backColour.isValid() ? QVariant(QBrush(backColour)) : QVariant());
    return true;
}

bool CCellListCtrl::SetRowData(int row, quint32 value)
{
    QTreeWidgetItem* item = Cell(row, 0);
    if (!item)
        return false;
    item->setData(0, kRowDataRole, value);
    return true;
}

bool CCellListCtrl::SetRowDescription(int row, const QString& description)
{
    QTreeWidgetItem* item = Cell(row, 0);
    if (!item)
        return false;
    // Accessible data is read cell by cell, so each column needs its own copy of the row's
    // description.
    for (int column = 0; column < columnCount(); ++column)
        item->setData(column, Qt::AccessibleDescriptionRole, description);
    return true;
}

quint32 CCellListCtrl::GetRowData(int row) const
{
    const QTreeWidgetItem* item = Cell(row, 0);
    // 0 means either a row out of range or a row still holding the value InsertRow gave it.
    return item ? item->data(0, kRowDataRole).toUInt() : 0;
}

bool CCellListCtrl::SetCellBold(int row, int column, bool bold)
{
    QTreeWidgetItem* item = Cell(row, column);
    if (!item)
        return false;
    // The cell's font sets the weight alone; family and size come from the list's font when
    // the cell is drawn, whenever the list gets its font.
    QFont font = item->font(column);
    font.setBold(bold);
    item->setFont(column, font);
    return true;
}

bool CCellListCtrl::SetCellCheck(int row, int column, int state)
{
    QTreeWidgetItem* item = Cell(row, column);
    if (!item)
        return false;
    // The flag counts for the whole row, but a box appears only in columns that have a check
    // state. Any state other than 0 ticks it.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(column, state ? Qt::Checked : Qt::Unchecked);
    return true;
}

bool CCellListCtrl::ShowCellBar(int row, int column, bool /*showText*/, const QString& /*text*/)
{
    QTreeWidgetItem* item = Cell(row, column);
    if (!item)
        return false;
    // Each call starts the bar again at 0, even if it was already shown. The cell's text is kept
    // underneath, and the accessible text stands in for it while the bar hides it.
    item->setData(column, kBarPercentRole, 0);
    item->setData(column, kBarShownRole, true);
    item->setData(column, Qt::AccessibleTextRole, PercentText(0));
    return true;
}

bool CCellListCtrl::SetCellBarPercent(int row, int column, int percent)
{
    QTreeWidgetItem* item = Cell(row, column);
    if (!item)
        return false;
    // Out-of-range values are clamped, so 130 is both drawn and spoken as 100. ShowCellBar has to
    // come first, as it would reset the value.
    item->setData(column, kBarPercentRole, std::clamp(percent, 0, 100));
    item->setData(column, Qt::AccessibleTextRole, PercentText(std::clamp(percent, 0, 100)));
    return true;
}

bool CCellListCtrl::HideCellBar(int row, int column)
{
    QTreeWidgetItem* item = Cell(row, column);
    if (!item)
        return false;
    item->setData(column, kBarShownRole, false);
    // With the percentage text removed, a screen reader gets the cell's ordinary text again.
    item->setData(column, Qt::AccessibleTextRole, QVariant());
    return true;
}

void CCellListCtrl::AnnounceCell(int row, int column)
{
    // Without an assistive client there is no reason to create the accessible objects looked up
    // below.
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(this);
    QAccessibleTableInterface* table = list ? list->tableInterface() : nullptr;
    QAccessibleInterface* cell = table ? table->cellAt(row, column) : nullptr;
    if (!cell)
        return;
    QAccessibleEvent changed(cell, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

bool CCellListCtrl::SelectRow(int row)
{
    QTreeWidgetItem* item = Cell(row, 0);
    if (!item)
        return false;
    // The index is checked before this, so a bad row leaves the old selection as it was; otherwise
    // this row ends up as the only selected one.
    clearSelection();
    setCurrentItem(item);
    item->setSelected(true);
    return true;
}

bool CCellListCtrl::DeleteRow(int row)
{
    QTreeWidgetItem* item = Cell(row, 0);
    if (!item)
        return false;
    // Taking the item out hands its ownership back, so it must be deleted here. The rows below
    // move up by one: to delete several by index, go from the last to the first.
    delete takeTopLevelItem(row);
    return true;
}

bool CCellListCtrl::DeleteAllRows()
{
    // Only the rows go; the columns and their header stay.
    clear();
    return true;
}

bool CCellListCtrl::GetCellRect(int row, int column, int area, QRect& rect) const
{
    QTreeWidgetItem* item = Cell(row, column);
    // Area 0, the whole cell, is the only one answered. On failure rect keeps the caller's value.
    if (!item || area != 0)
        return false;
    rect = visualRect(indexFromItem(item, column)).translated(viewport()->geometry().topLeft());
    return true;
}

QString CCellListCtrl::CellText(int row, int column) const
{
    const QTreeWidgetItem* item = Cell(row, column);
    return item ? item->text(column) : QString();
}

QColor CCellListCtrl::CellBrushColour(int row, int column, int role) const
{
    const QTreeWidgetItem* item = Cell(row, column);
    const QVariant brush = item ? item->data(column, role) : QVariant();
    // An invalid colour means that the cell has none of its own, the same convention SetCellText
    // uses to clear one.
    return brush.isValid() ? brush.value<QBrush>().color() : QColor();
}

QColor CCellListCtrl::CellTextColour(int row, int column) const
{
    return CellBrushColour(row, column, Qt::ForegroundRole);
}

QColor CCellListCtrl::CellBackColour(int row, int column) const
{
    return CellBrushColour(row, column, Qt::BackgroundRole);
}

bool CCellListCtrl::IsCellBold(int row, int column) const
{
    const QTreeWidgetItem* item = Cell(row, column);
    return item && item->font(column).bold();
}

int CCellListCtrl::CellCheck(int row, int column) const
{
    const QTreeWidgetItem* item = Cell(row, column);
    const QVariant state = item ? item->data(column, Qt::CheckStateRole) : QVariant();
    // 1 is ticked, 0 is unticked, and -1 is a cell without a check box or out of range.
    return state.isValid() ? (state.toInt() == Qt::Checked ? 1 : 0) : -1;
}

bool CCellListCtrl::IsCellBarShown(int row, int column) const
{
    const QTreeWidgetItem* item = Cell(row, column);
    return item && item->data(column, kBarShownRole).toBool();
}

int CCellListCtrl::CellBarPercent(int row, int column) const
{
    const QTreeWidgetItem* item = Cell(row, column);
    // A cell without a bar also gives 0; IsCellBarShown tells it from a bar at its start.
    return item ? item->data(column, kBarPercentRole).toInt() : 0;
}

void CCellListCtrl::focusInEvent(QFocusEvent* event)
{
    QTreeWidget::focusInEvent(event);
    // Come to by Tab or a shortcut, the list selects its current row (the first without one): a
    // current row alone shows no mark, and the keys act on the selected rows. A click selects
    // what it clicks, and a selection the user made stays.
    const Qt::FocusReason reason = event->reason();
    const bool byKeyboard =
        reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    if (!byKeyboard || topLevelItemCount() == 0 || selectionModel()->hasSelection())
        return;
    // Without a current item the index is -1, which becomes row 0. That row exists, as an empty
    // list has returned above.
    SelectRow(std::max(indexOfTopLevelItem(currentItem()), 0));
}

void CCellListCtrl::paintEvent(QPaintEvent* event)
{
    QTreeWidget::paintEvent(event);
    if (topLevelItemCount() > 0)
        return;
    // A scroll area's paint events are for its viewport, so the painter has to be opened on that
    // and not on the list itself.
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    // Long translations wrap inside a margin of 4 pixels on each side, starting 10 pixels from the
    // top.
    const QRect area = viewport()->rect().adjusted(4, kEmptyTextTop, -4, 0);
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     tr("There are no items to show in this view."));
}

#pragma once

#include <QCollator>
#include <QColor>
#include <QPixmap>
#include <QTreeWidget>

#include <vector>

// A report-style list whose cells each keep a text colour, a background colour, a bold
// flag, an optional check box and an optional progress bar, and whose rows each keep one
// 32-bit value. Rows and columns are 0-based; an operation on a row or column out of range
// does nothing and returns false (or -1 where it returns a row).
class CCellListCtrl : public QTreeWidget {
    Q_OBJECT

public:
    enum HitFlag { HitNowhere = 0, HitOnIcon = 0x2, HitOnLabel = 0x4, HitOnStateIcon = 0x8 };
    struct HitTestInfo {
        int row = -1;
        int column = -1;
        int flags = HitNowhere;
    };

    explicit CCellListCtrl(QWidget* parent = nullptr);

    // The report-list requests.
    int InsertColumn(int column, const QString& text, int width, Qt::Alignment alignment = Qt::AlignLeft);
    // Whole rows are selected, and the focus frame runs across the whole row.
    void SetFullRowSelect(bool fullRow);
    // Keeps the rows ascending by first-column text, ignoring case, as a file manager sorts.
    void SetSortedByText(bool sorted) { m_bSorted = sorted; }
    // The last column gives up what the vertical scroll bar takes, rather than the list
    // growing a horizontal one; it gets its width back when the bar goes.
    void SetLastColumnFitsView(bool fits);
    // New widths of every column, as a list that grows or shrinks wants them; the last one's is
    // what it gets back when a scroll bar goes.
    void SetColumnWidths(const std::vector<int>& widths);
    int GetItemCount() const { return topLevelItemCount(); }
    bool IsRowSelected(int row) const;
    // The first selected row after after (-1: from the top), or -1.
    int GetNextSelectedItem(int after) const;
    // point in the list's own coordinates.
    HitTestInfo SubItemHitTest(const QPoint& point) const;
    bool EnsureRowVisible(int row);
    int GetHorizontalScrollPosition() const;
    // The header item's rectangle in the list's own coordinates.
    QRect GetHeaderItemRect(int column) const;
    // Cuts a strip of square images; pixels of the transparent colour become see-through.
    // An image left without a visible pixel shows nothing and takes no room from the text.
    void SetHeaderImageList(const QPixmap& strip, const QColor& transparent);
    bool SetHeaderItemImage(int column, int image);

    // The cell operations.
    int InsertRow(int row, const QString& text);
    int InsertRow(int row, const QString& text, const QColor& textColour, const QColor& backColour);
    bool SetCellText(int row, int column, const QString& text);
    // An invalid colour means the list's default.
    bool SetCellText(int row, int column, const QString& text, const QColor& textColour, const QColor& backColour);
    bool SetRowData(int row, quint32 value);
    // What a screen reader says of the row beyond its cells' texts, in each of its cells.
    bool SetRowDescription(int row, const QString& description);
    quint32 GetRowData(int row) const;
    bool SetCellBold(int row, int column, bool bold);
    bool SetCellCheck(int row, int column, int state);
    // A cell's progress bar; a screen reader reads its percentage as the cell's text.
    bool ShowCellBar(int row, int column, bool showText = false, const QString& text = {});
    bool SetCellBarPercent(int row, int column, int percent);
    bool HideCellBar(int row, int column);
    // Tells a screen reader that the cell's text changed, so that it says the new one.
    void AnnounceCell(int row, int column);
    bool SelectRow(int row);
    bool DeleteRow(int row);
    bool DeleteAllRows();
    // area 0: the cell's bounds, in the list's own coordinates.
    bool GetCellRect(int row, int column, int area, QRect& rect) const;

    // What a cell shows.
    QString CellText(int row, int column) const;
    QColor CellTextColour(int row, int column) const;
    QColor CellBackColour(int row, int column) const;
    bool IsCellBold(int row, int column) const;
    int CellCheck(int row, int column) const;  // -1 without a check box
    bool IsCellBarShown(int row, int column) const;
    int CellBarPercent(int row, int column) const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    QTreeWidgetItem* Cell(int row, int column) const;
    int SortedPosition(const QString& text) const;
    QColor CellBrushColour(int row, int column, int role) const;
    void FitLastColumn();

    bool m_bSorted = false;
    QCollator m_collator;  // made once: each row inserted would otherwise make its own
    bool m_bLastColumnFits = false;
    int m_nLastColumnWidth = 0;  // as it was inserted
    std::vector<Qt::Alignment> m_alignments;
    std::vector<QIcon> m_headerImages;
};

#include "components/ProgramStyle.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace {

// A one-pixel line just inside rect.
void DrawOutline(QPainter* painter, const QRect& rect, const QColor& colour, Qt::PenStyle style = Qt::SolidLine)
{
    painter->save();
    QPen pen(colour, 1, style);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

// A dotted frame just inside rect, in the text colour, as classic desktops draw focus.
void DrawFocusFrame(QPainter* painter, const QRect& rect, const QPalette& palette)
{
    DrawOutline(painter, rect, palette.color(QPalette::ButtonText), Qt::DotLine);
}

}  // namespace

void CProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element != PE_IndicatorCheckBox && element != PE_IndicatorItemViewItemCheck)
        return;
    // Half way between the box and the text: seen on light and dark palettes alike.
    const QColor text = option->palette.color(QPalette::Text);
    QColor outline = option->palette.color(QPalette::Base);
    outline.setRgbF((outline.redF() + text.redF()) / 2, (outline.greenF() + text.greenF()) / 2,
                    (outline.blueF() + text.blueF()) / 2);
    const int side = std::min(option->rect.width(), option->rect.height());
    QRect box(0, 0, side, side);
    box.moveCenter(option->rect.center());
    DrawOutline(painter, box, outline);
}

void CProgramStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    if (!(option->state & State_HasFocus))
        return;
    if (element == CE_PushButton)
        DrawFocusFrame(painter, option->rect.adjusted(4, 4, -4, -4), option->palette);
    // A check box's own focus tint all but vanishes on a dark palette: its label is framed too.
    if (element == CE_CheckBox)
        DrawFocusFrame(painter, subElementRect(SE_CheckBoxFocusRect, option, widget), option->palette);
    // A list without a current row shows no focus of its own: its frame takes the highlight,
    // as a focused text box's does.
    if (element == CE_ShapedFrame && qobject_cast<const QAbstractItemView*>(widget))
        DrawOutline(painter, option->rect, option->palette.color(QPalette::Highlight));
}

void CProgramStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                       const QWidget* widget) const
{
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_Slider && (option->state & State_HasFocus))
        DrawFocusFrame(painter, option->rect, option->palette);
}

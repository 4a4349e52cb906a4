#include "components/ProgramStyle.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace {

// A dotted frame just inside rect, in the text colour, as classic desktops draw focus.
void DrawFocusFrame(QPainter* painter, const QRect& rect, const QPalette& palette)
{
    painter->save();
    QPen pen(palette.color(QPalette::ButtonText), 1, Qt::DotLine);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->restore();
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
    painter->save();
    QPen pen(outline, 1);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    const int side = std::min(option->rect.width(), option->rect.height());
    QRect box(0, 0, side, side);
    box.moveCenter(option->rect.center());
    painter->drawRect(box.adjusted(0, 0, -1, -1));
    painter->restore();
}

void CProgramStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    if (!(option->state & State_HasFocus))
        return;
    if (element == CE_PushButton)
        DrawFocusFrame(painter, option->rect.adjusted(4, 4, -4, -4), option->palette);
    // A list without a current row shows no focus of its own: its frame takes the highlight,
    // as a focused text box's does.
    if (element == CE_ShapedFrame && qobject_cast<const QAbstractItemView*>(widget)) {
        painter->save();
        QPen pen(option->palette.color(QPalette::Highlight), 1);
        pen.setCosmetic(true);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
}

void CProgramStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                       const QWidget* widget) const
{
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_Slider && (option->state & State_HasFocus))
        DrawFocusFrame(painter, option->rect, option->palette);
}

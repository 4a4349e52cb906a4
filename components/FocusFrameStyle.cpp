/*
 * Adds a dotted focus frame to push buttons and sliders that have the keyboard focus, and leaves
 * the drawing of everything else to the proxied style.
 */
#include "components/FocusFrameStyle.h"

#include <QPainter>
#include <QStyleOptionFocusRect>

namespace {

// A dotted frame just inside rect, in the text colour, as classic desktops draw focus.
void DrawFocusFrame(QPainter* painter, const QRect& rect, const QPalette& palette)
{
    painter->save();
    QPen pen(palette.color(QPalette::ButtonText), 1, Qt::DotLine);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // With a one-pixel pen drawRect covers one pixel more than the size it is given, so a 20 by 10
    // rect is passed as 19 by 9 to keep the frame inside.
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

}  // namespace

void CFocusFrameStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const
{
    // The base style draws first; otherwise its face would cover the frame.
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_PushButton && (option->state & State_HasFocus))
        DrawFocusFrame(painter, option->rect.adjusted(4, 4, -4, -4), option->palette);
}

void CFocusFrameStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                          QPainter* painter, const QWidget* widget) const
{
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_Slider && (option->state & State_HasFocus))
        DrawFocusFrame(painter, option->rect, option->palette);
}

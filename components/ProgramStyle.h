#pragma once

#include <QProxyStyle>

// The program's style: the desktop's own, plus a focus frame on push buttons and sliders, a
// highlighted frame round a focused list, and an outline round check boxes. Fusion marks a focused button only by the
// highlight it also gives the default button, so with the keyboard on "OK" or "Process" nothing showed where it was; on
// a dark palette it draws an empty check box nearly as its background.
class CProgramStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};

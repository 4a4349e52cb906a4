#include "components/ButtonTheme.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QWidget>

bool CButtonTheme::IsXPLookSelected()
{
    // Every style but the classic "Windows" one draws push buttons with a themed face.
    const QStyle* style = QApplication::style();
    return style && style->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) != 0;
}

void CButtonTheme::LoadThemeApi()
{
    m_bXPLook = IsXPLookSelected();
    m_bThemeApi = m_bXPLook;
}

void CButtonTheme::OpenButtonTheme(QWidget* window)
{
    LoadThemeApi();
    if (!m_bThemeApi || !window)
        return;
    m_hwndOwner = window;
    m_hTheme = window->style();
    m_bThemeOpen = m_hTheme != nullptr;
}

void CButtonTheme::DrawThemedFace(QPainter& painter, int part, int state, QStyleOptionButton button,
                                  const QPixmap& picture) const
{
    const QRect pictureRect =
        QStyle::alignedRect(button.direction, Qt::AlignCenter, picture.deviceIndependentSize().toSize(), button.rect);
    if (!m_hTheme || part != kPushButtonPart) {
        painter.drawPixmap(pictureRect.topLeft(), picture);
        return;
    }
    const auto* widget = qobject_cast<const QWidget*>(button.styleObject);
    button.state &= ~(QStyle::State_Enabled | QStyle::State_Sunken | QStyle::State_Raised);
    switch (state) {
    case Hot: button.state |= QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_MouseOver; break;
    // The pointer's own hover stays: pressed from the keyboard, it may be elsewhere.
    case Pressed: button.state |= QStyle::State_Enabled | QStyle::State_Sunken; break;
    case Disabled: button.state = (button.state & ~QStyle::State_MouseOver) | QStyle::State_Raised; break;
    default:
        button.state = (button.state & ~QStyle::State_MouseOver) | QStyle::State_Enabled | QStyle::State_Raised;
        break;
    }
    // The whole push button as the style draws it, focus and default marks included, with
    // an empty label: the button's text names its pictures and is never shown.
    button.text.clear();
    button.icon = QIcon();
    m_hTheme->drawControl(QStyle::CE_PushButton, &button, &painter, widget);

    QPoint at = pictureRect.topLeft();
    if (button.state & QStyle::State_Sunken)
        at += QPoint(m_hTheme->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &button, widget),
                     m_hTheme->pixelMetric(QStyle::PM_ButtonShiftVertical, &button, widget));
    painter.drawPixmap(at, picture);
}

#include "components/ButtonTheme.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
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

void CButtonTheme::DrawThemedFace(QPainter& painter, int part, int state, const QRect& rect) const
{
    if (!m_hTheme || part != kPushButtonPart)
        return;
    QStyleOptionButton face;
    if (m_hwndOwner)
        face.initFrom(m_hwndOwner);
    face.rect = rect.adjusted(-1, -1, 1, 1);
    face.state = QStyle::State_Enabled | QStyle::State_Raised;
    switch (state) {
    case Hot: face.state |= QStyle::State_MouseOver; break;
    case Pressed: face.state = (face.state & ~QStyle::State_Raised) | QStyle::State_Sunken | QStyle::State_MouseOver; break;
    case Disabled: face.state &= ~QStyle::State_Enabled; break;
    case Default:
        face.features |= QStyleOptionButton::DefaultButton;
        face.state |= QStyle::State_HasFocus;
        break;
    default: break;
    }
    m_hTheme->drawControl(QStyle::CE_PushButtonBevel, &face, &painter, m_hwndOwner);
}

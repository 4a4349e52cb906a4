/*
 * Shows a push button as one of four pictures, chosen by whether it is held down, focused or
 * disabled. AttachToControl has to run first: it loads the pictures, fixes the size and notes
 * whether the theme's face goes underneath. Without a normal picture the button paints nothing.
 * Enter and leave events keep the hover flag, which changes the themed face but not the choice of
 * picture.
 */
#include "components/HoverBitmapButton.h"

#include "components/ButtonTheme.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QStyleOptionButton>

namespace {

// The picture, from its double-size drawing on high-density screens.
QPixmap LoadPicture(const QString& name)
{
    const QString path = QStringLiteral(":/pictures/%1.png").arg(name);
    const QString doubled = QStringLiteral(":/pictures/%1@2x.png").arg(name);
    QPixmap picture;
    // At ratio 2 a drawing of 96 by 48 pixels counts as 48 by 24; if the double is missing or does
    // not load, the plain picture is used.
    if (qApp->devicePixelRatio() > 1.0 && QFile::exists(doubled) && picture.load(doubled))
        picture.setDevicePixelRatio(2.0);
    else
        picture.load(path);
    return picture;
}

}  // namespace

CHoverBitmapButton::CHoverBitmapButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent),
      m_strXPPrefix(QStringLiteral("XP"))
{
}

CHoverBitmapButton::CHoverBitmapButton(const QString& text, const QString& accessibleName, QWidget* parent)
    : CHoverBitmapButton(text, parent)
{
    setAccessibleName(accessibleName);
}

bool CHoverBitmapButton::AttachToControl(CButtonTheme* theme)
{
    m_pTheme = theme;
    m_bXPBitmaps = theme && theme->m_bXPLook;
    // For the text "Ok" the normal picture is XPOkU in the XP look, otherwise OkU. A later change
    // of text loads nothing until this runs again.
    const QString stem = m_bXPBitmaps ? m_strXPPrefix + text() : text();
    for (auto [picture, letter] : {std::pair{&m_normal, u'U'}, std::pair{&m_selected, u'D'},
                                   std::pair{&m_focused, u'F'}, std::pair{&m_disabled, u'X'}}) {
        picture->name = stem + letter;
        picture->pixmap = LoadPicture(picture->name);
    }
    if (m_normal.pixmap.isNull())
        return false;
    setFixedSize(m_normal.pixmap.deviceIndependentSize().toSize());
    return true;
}

const CHoverBitmapButton::Picture& CHoverBitmapButton::Chosen() const
{
    // Held down wins over focus, and focus over disabled; a state whose picture did not load falls
    // through to the next test.
    if (isDown() && !m_selected.pixmap.isNull())
        return m_selected;
    if (hasFocus() && !m_focused.pixmap.isNull())
        return m_focused;
    if (!isEnabled() && !m_disabled.pixmap.isNull())
        return m_disabled;
    return m_normal;
}

const QPixmap& CHoverBitmapButton::ChosenPicture() const
{
    return Chosen().pixmap;
}

QString CHoverBitmapButton::ChosenPictureName() const
{
    return Chosen().pixmap.isNull() ? QString() : Chosen().name;
}

int CHoverBitmapButton::ThemeState() const
{
    if (m_bHover)
        return isDown() ? CButtonTheme::Pressed : CButtonTheme::Hot;
    if (!isEnabled())
        return CButtonTheme::Disabled;
    // Held down from the keyboard: the face goes down as it does under the mouse.
    if (isDown())
        return CButtonTheme::Pressed;
    return hasFocus() ? CButtonTheme::Default : CButtonTheme::Normal;
}

QSize CHoverBitmapButton::sizeHint() const
{
    return m_normal.pixmap.isNull() ? QPushButton::sizeHint() : m_normal.pixmap.deviceIndependentSize().toSize();
}

void CHoverBitmapButton::paintEvent(QPaintEvent*)
{
    if (m_normal.pixmap.isNull())
        return;
    QPainter painter(this);
    if (!m_bXPBitmaps) {
        painter.drawPixmap(0, 0, ChosenPicture());
        return;
    }
    QStyleOptionButton face;
    initStyleOption(&face);
    // m_pTheme cannot be null here, as m_bXPBitmaps is set only with a theme, but the bare pointer
    // requires the theme to outlive the button's painting.
    m_pTheme->DrawThemedFace(painter, CButtonTheme::kPushButtonPart, ThemeState(), face, ChosenPicture());
}

void CHoverBitmapButton::enterEvent(QEnterEvent* event)
{
    if (!m_bHover) {
        m_bHover = true;
        update();
    }
    QPushButton::enterEvent(event);
}

void CHoverBitmapButton::leaveEvent(QEvent* event)
{
    m_bHover = false;
    update();
    QPushButton::leaveEvent(event);
}

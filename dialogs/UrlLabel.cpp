/*
 * A label that acts as a link, opened by a left click or by the keyboard. Mouse and key events
 * change the hover, pressed and visited flags, and ShowState turns hover and visited into a colour
 * and an underline, so it has to run after either changes. Both ways of opening end in OpenLink,
 * which calls m_opener and reports a failure with a beep and a message. A timer notices when the
 * pointer has gone.
 */
#include "dialogs/UrlLabel.h"

#include "components/Contrast.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QUrl>

#include <utility>

namespace {

// How often the label looks whether the pointer has left it.
constexpr int kHoverCheckMilliseconds = 100;

}  // namespace

CUrlLabel::CUrlLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent),
      m_opener(&QDesktopServices::openUrl),
      m_beep(&QApplication::beep)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Room for the focus frame around the text.
    setContentsMargins(2, 1, 2, 1);
    setFocusPolicy(Qt::TabFocus);
    // Without tracking, moves arrive only while a button is held, and hovering would go unnoticed.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    m_hoverCheck.setInterval(kHoverCheckMilliseconds);
    connect(&m_hoverCheck, &QTimer::timeout, this, &CUrlLabel::OnHoverCheck);
    ShowState();
}

// An empty url makes the label's text the address, and an empty label shows the address. Call it
// once the label has been placed, since the fit starts from the present geometry: a label 10 high
// that needs 14 moves up by 2.
void CUrlLabel::SetLinkUrl(const QString& url)
{
    m_strUrl = url.isEmpty() ? text() : url;
    if (text().isEmpty())
        setText(m_strUrl);
    setToolTip(m_strUrl);
    // Fitted where it stands: centred on its old place across, its side kept along.
    const Qt::Alignment keep = (alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    setGeometry(QStyle::alignedRect(layoutDirection(), keep, sizeHint(), geometry()));
}

void CUrlLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bHover) {
        m_bHover = true;
        ShowState();
        m_hoverCheck.start();
    }
    QLabel::mouseMoveEvent(event);
}

// The pointer may leave straight for another window, or under a box that opens over the
// label; looking where it is catches every way out.
void CUrlLabel::OnHoverCheck()
{
    if (rect().contains(mapFromGlobal(QCursor::pos())))
        return;
    m_bHover = false;
    m_hoverCheck.stop();
    ShowState();
}

void CUrlLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QLabel::mousePressEvent(event);
    m_bPressed = true;
}

void CUrlLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QLabel::mouseReleaseEvent(event);
    // The press is forgotten wherever the button comes up, so dragging off the label before
    // letting go cancels the click.
    if (std::exchange(m_bPressed, false) && rect().contains(event->position().toPoint()))
        OpenLink();
}

void CUrlLabel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on the number pad carries KeypadModifier, so it is accepted too. Returning without
        // the base call keeps the key from the parent dialog, whose default button would otherwise
        // take Enter.
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            OpenLink();
            return;
        }
        break;
    default: break;
    }
    QLabel::keyPressEvent(event);
}

void CUrlLabel::OpenLink()
{
    m_bHover = false;
    const bool opened = m_opener(QUrl(m_strUrl));
    if (opened)
        m_bVisited = true;
    // Comes before the message, so that the hover look is already cleared when the box appears.
    ShowState();
    if (!opened) {
        // Qt does not say why: no program taking such links is the likely cause.
        m_beep();
        platform::ShowMessage(tr("Unable to open hyperlink:\n\n")
                              + tr("There is no application associated\nwith the given filename extension."));
    }
}

QColor CUrlLabel::LinkColour() const
{
    return Readable(palette().color(QPalette::Link), palette().color(backgroundRole()));
}

QColor CUrlLabel::VisitedColour() const
{
    return Readable(palette().color(QPalette::LinkVisited), palette().color(backgroundRole()));
}

QColor CUrlLabel::HoverColour() const
{
    return Readable(QColor(Qt::red), palette().color(backgroundRole()));
}

// Hover wins over visited, and visited over the plain link colour. The result goes into the
// foreground role while the link colours are read from roles of their own, so repeated calls do
// not build on each other.
void CUrlLabel::ShowState()
{
    QPalette colours = palette();
    colours.setColor(foregroundRole(), m_bHover ? HoverColour() : m_bVisited ? VisitedColour() : LinkColour());
    setPalette(colours);
    QFont face = font();
    face.setUnderline(m_bHover);
    setFont(face);
}

void CUrlLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    // initFrom does not fill in this field, which a style may use to choose a frame that shows
    // against it.
    option.backgroundColor = palette().color(backgroundRole());
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

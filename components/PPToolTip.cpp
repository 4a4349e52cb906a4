#include "components/PPToolTip.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

namespace {

constexpr int kRuleHeight = 9;
constexpr int kFadeStep = 20;
const QColor kBorder(0x70, 0x70, 0x80);

int LineHeight(const MarkupLine& line)
{
    if (line.rule.isValid())
        return kRuleHeight;
    int height = QFontMetrics(MarkupBodyFont()).height();
    for (const MarkupRun& run : line.runs)
        height = std::max(height, QFontMetrics(run.font).height());
    return height;
}

int LineWidth(const MarkupLine& line)
{
    int width = 0;
    for (const MarkupRun& run : line.runs)
        width += QFontMetrics(run.font).horizontalAdvance(run.text);
    return width;
}

}  // namespace

// The pointer's events pass through the tip to whatever lies beneath it. A tooltip stays on
// top anyway; saying so from the start keeps Qt's X11 window from being made anew at the first
// show, and the new window would take the pointer's events again.
CPPToolTip::CPPToolTip()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_restTimer.setSingleShot(true);
    m_restTimer.setInterval(kRestMs);
    connect(&m_restTimer, &QTimer::timeout, this, &CPPToolTip::ShowTip);
    connect(&m_fadeTimer, &QTimer::timeout, this, &CPPToolTip::FadeStep);
}

bool CPPToolTip::Create(QWidget* parent, bool balloon)
{
    if (!parent)
        return false;
    m_pParent = parent;
    m_bBalloon = balloon;
    // A pop-up owned by the parent: it goes when the parent goes.
    connect(parent, &QObject::destroyed, this, &CPPToolTip::HideTip);
    return true;
}

void CPPToolTip::WatchTree(QWidget* window)
{
    window->setMouseTracking(true);
    window->installEventFilter(this);
    for (QWidget* child : window->findChildren<QWidget*>())
        WatchTree(child);
}

void CPPToolTip::AddTool(QWidget* window, const QString& text)
{
    if (!window)
        return;
    m_toolTexts.insert(window, text);
    WatchTree(window);
}

void CPPToolTip::SetColorBk(const QColor& begin, const QColor& middle, const QColor& end)
{
    m_begin = begin;
    m_middle = middle;
    m_end = end;
}

void CPPToolTip::SetEffectBk(int effect, int granularity)
{
    m_nEffect = effect;
    m_nGranularity = granularity;
}

void CPPToolTip::SetAnimationStep(int kind, int milliseconds)
{
    if (kind == FadeIn)
        m_nFadeInMs = milliseconds;
    else if (kind == FadeOut)
        m_nFadeOutMs = milliseconds;
}

void CPPToolTip::SetTransparency(int percent)
{
    if (percent < 0 || percent > 100)
        return;
    m_nTransparency = percent;
    if (isVisible())
        ApplyOpacity();
}

void CPPToolTip::ApplyOpacity()
{
    // The transparency is the edge's alone (paintEvent): the window is as opaque as its fade.
    setWindowOpacity(m_nFadeLevel / 100.0);
    // Qt's X11 window sets its opacity property without sending it: until something else goes
    // to the server, a compositing manager keeps showing the old opacity (0 at the first show).
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>(); x11 && x11->connection())
        xcb_flush(x11->connection());
}

bool CPPToolTip::IsTool(QObject* object) const
{
    QWidget* widget = qobject_cast<QWidget*>(object);
    return widget && m_toolTexts.contains(widget);
}

QWidget* CPPToolTip::ToolOf(QObject* object) const
{
    for (QWidget* widget = qobject_cast<QWidget*>(object); widget; widget = widget->parentWidget()) {
        if (m_toolTexts.contains(widget))
            return widget;
    }
    return nullptr;
}

// While the tip shows, every event of the application passes here as well, those of the
// windows among them.
bool CPPToolTip::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        const QPoint globalPos = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (QWidget* tool = ToolOf(watched)) {
            Rest(tool, globalPos);
        } else if (globalPos != m_restPos) {
            m_restTimer.stop();
            HideTip();
        }
        break;
    }
    case QEvent::Enter:
    case QEvent::Leave: PointerMayHaveLeft(watched); break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        m_restTimer.stop();
        HideTip();
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

// The window system reports crossings also when a window appears under a pointer that stays
// put, as the tip itself does: only a pointer that has left the place where it rested ends
// the rest.
void CPPToolTip::PointerMayHaveLeft(QObject* watched)
{
    const bool tool = IsTool(watched);
    if ((!tool && !isVisible()) || QCursor::pos() == m_restPos)
        return;
    m_restTimer.stop();
    if (tool)
        m_bHiddenOverTool = false;
    HideTip();
}

void CPPToolTip::Rest(QWidget* tool, const QPoint& globalPos)
{
    if (globalPos == m_restPos && tool == m_restTool && (isVisible() || m_restTimer.isActive()))
        return;
    if (tool != m_restTool)
        m_bHiddenOverTool = false;
    if (isVisible()) {
        HideTip();
        m_bHiddenOverTool = true;
    }
    m_restTool = tool;
    m_restPos = globalPos;
    // Without "multiple show" the tip shows once per visit of a tool.
    if (m_bHiddenOverTool && !(m_nBehaviour & MultipleShow))
        return;
    m_restTimer.start();
}

void CPPToolTip::ShowTip()
{
    if (!m_restTool)
        return;
    TooltipDisplayInfo info;
    info.toolWindow = m_restTool;
    info.anchor = m_restPos;
    info.text = m_toolTexts.value(m_restTool);
    if (m_bNotify)
        Q_EMIT DisplayNotification(&info);
    if (info.text.isEmpty()) {
        HideTip();
        return;
    }
    ShowText(info.anchor, info.text);
}

void CPPToolTip::ShowNow(QWidget* tool, const QPoint& anchor, const QString& text)
{
    m_restTimer.stop();
    m_restTool = tool;
    m_restPos = QCursor::pos();
    ShowText(anchor, text);
}

void CPPToolTip::ShowText(const QPoint& anchor, const QString& text)
{
    // Fully transparent is no tip at all: nothing to see, nothing over the list.
    if (m_nTransparency == 100) {
        HideTip();
        return;
    }
    m_strShown = text;
    m_lines = ParseMarkup(text);
    Place(anchor);
    // Shown at the fade's first step, never at 0: a card that is on screen can be seen.
    m_bFadingIn = true;
    m_nFadeLevel = kFadeStep;
    ApplyOpacity();
    show();
    update();
    qApp->installEventFilter(this);
    m_fadeTimer.start(m_nFadeInMs);
}

void CPPToolTip::HideTip()
{
    if (!isVisible())
        return;
    qApp->removeEventFilter(this);
    m_bFadingIn = false;
    m_fadeTimer.start(m_nFadeOutMs);
}

void CPPToolTip::FadeStep()
{
    m_nFadeLevel = std::clamp(m_nFadeLevel + (m_bFadingIn ? kFadeStep : -kFadeStep), 0, 100);
    ApplyOpacity();
    if (m_bFadingIn && m_nFadeLevel == 100) {
        m_fadeTimer.stop();
    } else if (!m_bFadingIn && m_nFadeLevel == 0) {
        m_fadeTimer.stop();
        hide();
    }
}

void CPPToolTip::Place(const QPoint& anchor)
{
    int textWidth = 0;
    int textHeight = 0;
    for (const MarkupLine& line : m_lines) {
        textWidth = std::max(textWidth, LineWidth(line));
        textHeight += LineHeight(line);
    }
    const QSize body(std::max(textWidth + 2 * kMargin, kPointerOffset + kPointerLength + kCornerEllipse),
                     textHeight + 2 * kMargin);
    const int pointer = m_bBalloon ? kPointerLength : 0;
    const QSize window(body.width(), body.height() + pointer);

    // Above the anchor, the pointer near the left edge; flipped to stay on the screen.
    const QScreen* screen = QGuiApplication::screenAt(anchor);
    const QRect room = screen ? screen->availableGeometry() : QRect(anchor - QPoint(10000, 10000), QSize(20000, 20000));
    const bool roomAbove = anchor.y() - window.height() >= room.top();
    const bool roomBelow = anchor.y() + window.height() <= room.bottom() + 1;
    const bool below = m_nPlacement == kPlacementAbove ? !roomAbove : roomBelow || !roomAbove;
    const bool leftward = anchor.x() - kPointerOffset + window.width() > room.right() + 1;
    const int tipX = leftward ? window.width() - kPointerOffset : kPointerOffset;
    m_pointerTip = QPoint(tipX, below ? 0 : window.height());
    m_body = QRect(QPoint(0, below ? pointer : 0), body);
    m_anchor = anchor;
    setGeometry(QRect(anchor - m_pointerTip, window));

    const qreal radius = kCornerEllipse / 2.0;
    m_balloon = QPainterPath();
    m_balloon.addRoundedRect(QRectF(m_body).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    if (m_bBalloon) {
        // The pointer: a wedge from the balloon's edge to the anchor. Its straight side runs
        // through pixel centres, as the balloon's sides do, so that its border is one pixel wide.
        const int edge = below ? m_body.top() : m_body.bottom();
        const int toward = leftward ? -1 : 1;
        const qreal side = m_pointerTip.x() + toward * 0.5;
        QPainterPath wedge;
        wedge.moveTo(side, edge + (below ? 1 : -1) * radius);
        wedge.lineTo(side, m_pointerTip.y());
        wedge.lineTo(side + toward * kPointerLength, edge);
        wedge.lineTo(side + toward * kPointerLength, edge + (below ? 1 : -1) * radius);
        wedge.closeSubpath();
        m_balloon = m_balloon.united(wedge);
    }

    // Without a compositing manager the window's transparent pixels show black: the window
    // takes the balloon's shape, the pixels that its outline and border cover at least half.
    QImage coverage(window, QImage::Format_ARGB32_Premultiplied);
    coverage.fill(Qt::transparent);
    QPainter cutter(&coverage);
    cutter.setRenderHint(QPainter::Antialiasing);
    cutter.fillPath(m_balloon, Qt::black);
    cutter.strokePath(m_balloon, QPen(Qt::black, 1));
    cutter.end();
    setMask(QBitmap::fromImage(coverage.createAlphaMask()));
}

void CPPToolTip::PaintBalloon(QPainter& painter) const
{
    // Three-colour shading; the "metal" effect adds fine streaks of the given granularity.
    QLinearGradient shading(0, 0, 0, height());
    shading.setColorAt(0.0, m_begin);
    shading.setColorAt(0.5, m_middle);
    shading.setColorAt(1.0, m_end);
    painter.fillPath(m_balloon, shading);
    if (m_nEffect == kEffectMetal && m_nGranularity > 0) {
        painter.save();
        painter.setClipPath(m_balloon, Qt::IntersectClip);
        for (int y = 0; y < height(); y += 2) {
            const int shade = ((y * 7919) % (2 * m_nGranularity + 1)) - m_nGranularity;
            painter.fillRect(0, y, width(), 1,
                             shade >= 0 ? QColor(255, 255, 255, 6 * shade) : QColor(0, 0, 0, -3 * shade));
        }
        painter.restore();
    }
}

void CPPToolTip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The shape's edge pixels are only partly inside the outline, and at a scale of 2 one of
    // its pixels is four of the screen's: the border colour under everything leaves none of
    // them transparent.
    painter.setClipRegion(mask());
    // The transparency lets the list show through the card's edge and pointer only: whatever lies
    // beneath never crosses the card's text.
    painter.setOpacity(1.0 - m_nTransparency / 100.0);
    painter.fillRect(rect(), kBorder);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintBalloon(painter);
    painter.setPen(QPen(kBorder, 1));
    painter.drawPath(m_balloon);

    painter.setOpacity(1.0);
    QPainterPath body;
    const qreal radius = kCornerEllipse / 2.0;
    body.addRoundedRect(QRectF(m_body).adjusted(kEdge, kEdge, -kEdge, -kEdge), radius, radius);
    painter.save();
    painter.setClipPath(body, Qt::IntersectClip);
    PaintBalloon(painter);
    painter.restore();

    int y = m_body.top() + kMargin;
    const int textWidth = m_body.width() - 2 * kMargin;
    for (const MarkupLine& line : m_lines) {
        const int height = LineHeight(line);
        if (line.rule.isValid()) {
            painter.fillRect(m_body.left() + kMargin, y + height / 2 - 1, textWidth, 2, line.rule);
        } else {
            int x = m_body.left() + kMargin + (line.centred ? (textWidth - LineWidth(line)) / 2 : 0);
            for (const MarkupRun& run : line.runs) {
                const QFontMetrics metrics(run.font);
                painter.setFont(run.font);
                painter.setPen(run.colour);
                painter.drawText(x, y + height - metrics.descent(), run.text);
                x += metrics.horizontalAdvance(run.text);
            }
        }
        y += height;
    }
}

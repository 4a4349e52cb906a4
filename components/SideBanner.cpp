#include "components/SideBanner.h"

#include <QEvent>
#include <QLayout>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace {

QFont BannerFont(qreal points, bool bold)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

}  // namespace

KCSideBanner::KCSideBanner(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool KCSideBanner::Attach(QWidget* host, Edge edge, int childId, int thickness)
{
    if (!host || m_pHost || thickness <= 0)
        return false;
    m_pHost = host;
    m_edge = edge;
    m_nThickness = thickness;
    setObjectName(QString::number(childId));
    const QPoint shift = edge == LeftEdge ? QPoint(thickness, 0) : QPoint(0, thickness);
    if (QLayout* layout = host->layout()) {
        layout->setContentsMargins(layout->contentsMargins() + QMargins(shift.x(), shift.y(), 0, 0));
    } else {
        for (QWidget* control : host->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (control != this)
                control->move(control->pos() + shift);
        }
    }
    // A window whose size is fixed or limited is given room for the banner too, or its
    // controls would be pushed out of it. Limits it does not have stay unset, so that a
    // layout keeps deciding them.
    const QSize grow(shift.x(), shift.y());
    // Taken first: a raised minimum may resize the window on its own.
    const QSize grown = host->size() + grow;
    const auto raised = [](int limit, int by, int unset) {
        return limit == unset ? limit : std::min(limit + by, QWIDGETSIZE_MAX);
    };
    host->setMaximumSize(raised(host->maximumWidth(), grow.width(), QWIDGETSIZE_MAX),
                         raised(host->maximumHeight(), grow.height(), QWIDGETSIZE_MAX));
    host->setMinimumSize(raised(host->minimumWidth(), grow.width(), 0),
                         raised(host->minimumHeight(), grow.height(), 0));
    setParent(host);
    host->resize(grown);
    host->installEventFilter(this);
    FitToHost();
    show();
    return true;
}

void KCSideBanner::FitToHost()
{
    if (!m_pHost)
        return;
    const QSize area = m_pHost->size();
    setGeometry(m_edge == LeftEdge ? QRect(0, 0, m_nThickness, area.height())
                                   : QRect(0, 0, area.width(), m_nThickness));
    raise();
}

bool KCSideBanner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pHost && event->type() == QEvent::Resize)
        FitToHost();
    return QWidget::eventFilter(watched, event);
}

void KCSideBanner::SetTitle(const QString& title)
{
    m_strTitle = title;
    update();
}

void KCSideBanner::SetCaption(const QString& caption)
{
    m_strCaption = caption;
    update();
}

void KCSideBanner::SetIcon(const QPixmap& icon)
{
    m_icon = icon;
    update();
}

void KCSideBanner::SetEdgeMargins(int across, int along)
{
    m_nEdgeAcross = across;
    m_nEdgeAlong = along;
    update();
}

void KCSideBanner::SetTextMargins(int before, int between)
{
    m_nTextBefore = before;
    m_nTextBetween = between;
    update();
}

void KCSideBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // Work in "strip" coordinates: x runs along the strip, y across it. A left strip is
    // read from its foot upward.
    const bool left = m_edge == LeftEdge;
    const int length = left ? height() : width();
    const int across = left ? width() : height();
    if (left) {
        painter.translate(0, height());
        painter.rotate(-90);
    }

    QLinearGradient background(0, 0, length, 0);
    background.setColorAt(0.0, kFootColour);
    background.setColorAt(0.55, kMiddleColour);
    background.setColorAt(1.0, kHeadColour);
    painter.fillRect(QRect(0, 0, length, across), background);
    // A thin light line where the strip meets the window.
    painter.fillRect(QRect(0, across - 1, length, 1), QColor(255, 255, 255, 70));

    // The icon at the foot of the strip, centred across it.
    int x = m_nEdgeAlong;
    if (!m_icon.isNull()) {
        const QSize iconSize =
            m_icon.deviceIndependentSize().toSize().boundedTo(QSize(across, across) - QSize(2, 2) * m_nEdgeAcross);
        const QRect iconRect(QPoint(x, (across - iconSize.height()) / 2), iconSize);
        painter.save();
        if (left) {
            // Keep the icon upright in a rotated strip.
            painter.translate(iconRect.center());
            painter.rotate(90);
            painter.translate(-iconRect.center());
        }
        painter.drawPixmap(iconRect, m_icon);
        painter.restore();
        x += iconSize.width() + m_nTextBefore;
    } else {
        x += m_nTextBefore;
    }

    const QFont titleFont = BannerFont(11, true);
    painter.setFont(titleFont);
    painter.setPen(kTitleColour);
    const QRect textArea(x, m_nEdgeAcross, length - x - m_nEdgeAlong, across - 2 * m_nEdgeAcross);
    QRect titleBounds;
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_strTitle, &titleBounds);

    painter.setFont(BannerFont(8.5, false));
    painter.setPen(kCaptionColour);
    const int captionLeft = m_strTitle.isEmpty() ? x : titleBounds.right() + m_nTextBetween;
    const int captionLength = length - captionLeft - m_nEdgeAlong;
    // A strip too short for the whole caption ends it with an ellipsis, never in the middle of a letter.
    painter.drawText(QRect(captionLeft, textArea.top(), captionLength, textArea.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(m_strCaption, Qt::ElideRight, std::max(captionLength, 0)));
}

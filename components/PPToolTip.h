#pragma once

#include "components/TooltipMarkup.h"

#include <QColor>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// What the tooltip tells its parent just before it shows: the handler may replace the
// text and move the anchor point (screen coordinates); an empty text shows nothing.
struct TooltipDisplayInfo {
    static constexpr int kDisplayNotification = 0x464;
    int code = kDisplayNotification;
    QWidget* toolWindow = nullptr;
    QPoint anchor;
    QString text;
};

// A pop-up tooltip that draws the small mark-up on a shaded balloon with a partly transparent edge.
// It shows once the pointer has rested on a tool for 500 ms, and hides when the pointer
// leaves the place where it rested, or on a click, a turn of the wheel or a key press.
// The window has the balloon's shape and lets the pointer's events through to what lies
// beneath it.
class CPPToolTip : public QWidget {
    Q_OBJECT

public:
    enum Behaviour { MultipleShow = 0x01, NoHideTimer = 0x10 };
    enum AnimationKind { FadeIn = 4, FadeOut = 5 };
    static constexpr int kEffectMetal = 15;
    static constexpr int kPlacementAbove = 16;
    static constexpr int kRestMs = 500;
    static constexpr int kMargin = 12;
    static constexpr int kCornerEllipse = 16;
    static constexpr int kPointerLength = 16;
    static constexpr int kPointerOffset = 16;
    // The band along the balloon's outline that its transparency lets the list show through.
    static constexpr int kEdge = 4;

    CPPToolTip();

    bool Create(QWidget* parent, bool balloon = true);
    void SetBehaviour(int behaviour) { m_nBehaviour = behaviour; }
    void SetNotify(bool notify) { m_bNotify = notify; }
    // The whole window is the tool.
    void AddTool(QWidget* window, const QString& text = {});
    void SetColorBk(const QColor& begin, const QColor& middle, const QColor& end);
    void SetEffectBk(int effect, int granularity);
    // 16: above the anchor point; any other placement prefers below it.
    void SetDefaultPlacement(int placement) { m_nPlacement = placement; }
    void SetAnimationStep(int kind, int milliseconds);
    // How much of what lies beneath shows through the balloon's edge and pointer, 0 (none) to
    // 99; its body and text are always opaque. 100 shows no tip at all; a value above 100 is ignored.
    void SetTransparency(int percent);
    // Shows text at once for tool, its pointer at anchor (screen coordinates), as if the pointer
    // had rested there: for the keyboard. It hides as a rested tip does, at a key press among others.
    void ShowNow(QWidget* tool, const QPoint& anchor, const QString& text);

    int Transparency() const { return m_nTransparency; }
    bool IsShown() const { return isVisible(); }
    QString ShownText() const { return m_strShown; }
    QPoint AnchorPoint() const { return m_anchor; }
    // Where the pointer meets the anchor, in the tip's own coordinates.
    QPoint PointerTip() const { return m_pointerTip; }
    // How far the fade has come: 0 to 100, in steps of 20.
    int FadeLevel() const { return m_nFadeLevel; }

Q_SIGNALS:
    // Sent to the parent before each show.
    void DisplayNotification(TooltipDisplayInfo* info);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool IsTool(QObject* object) const;
    QWidget* ToolOf(QObject* object) const;
    void Rest(QWidget* tool, const QPoint& globalPos);
    void PointerMayHaveLeft(QObject* watched);
    void ShowTip();
    void ShowText(const QPoint& anchor, const QString& text);
    // The balloon's shading within the painter's clip.
    void PaintBalloon(QPainter& painter) const;
    void HideTip();
    void Place(const QPoint& anchor);
    void FadeStep();
    // The fade level as the window's opacity, sent to the window system.
    void ApplyOpacity();
    void WatchTree(QWidget* window);

    QPointer<QWidget> m_pParent;
    QHash<QWidget*, QString> m_toolTexts;
    bool m_bBalloon = true;
    int m_nBehaviour = 0;
    bool m_bNotify = false;
    QColor m_begin = Qt::white, m_middle = Qt::white, m_end = Qt::white;
    int m_nEffect = 0;
    int m_nGranularity = 0;
    int m_nPlacement = kPlacementAbove;
    int m_nFadeInMs = 2;
    int m_nFadeOutMs = 3;
    int m_nTransparency = 0;

    QTimer m_restTimer;
    QTimer m_fadeTimer;
    QPointer<QWidget> m_restTool;
    QPoint m_restPos;
    bool m_bHiddenOverTool = false;  // hidden while the pointer stays on the same tool
    bool m_bFadingIn = false;
    int m_nFadeLevel = 0;

    QString m_strShown;
    std::vector<MarkupLine> m_lines;
    QPoint m_anchor;
    QPoint m_pointerTip;
    QRect m_body;            // the balloon without its pointer, in the tip's coordinates
    QPainterPath m_balloon;  // its outline, pointer included
};

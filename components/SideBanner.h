#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

// A strip along the left or top edge of a window, with a title, a caption and an icon
// on a gradient of its own. Attaching it makes the window larger by its thickness and
// moves the window's controls out of its way.
class KCSideBanner : public QWidget {
    Q_OBJECT

public:
    enum Edge { LeftEdge, TopEdge };
    static constexpr int kDefaultThickness = 50;
    // The banner's own colours: its gradient from the foot of the strip (where the icon
    // sits) to its head, and the texts on it, which stay readable (4.5:1 at least) on
    // every part of the gradient.
    static constexpr QColor kFootColour{0x12, 0x2a, 0x5c};
    static constexpr QColor kMiddleColour{0x1f, 0x4a, 0x94};
    static constexpr QColor kHeadColour{0x33, 0x62, 0xa8};
    static constexpr QColor kTitleColour{0xff, 0xff, 0xff};
    static constexpr QColor kCaptionColour{0xe4, 0xee, 0xff};

    explicit KCSideBanner(QWidget* parent = nullptr);

    // Puts the banner on the edge of host under the given child id. The host grows by the
    // thickness while its top-left corner stays; its controls move by it.
    bool Attach(QWidget* host, Edge edge, int childId, int thickness = kDefaultThickness);

    void SetTitle(const QString& title);
    void SetCaption(const QString& caption);
    // The banner keeps its own copy.
    void SetIcon(const QPixmap& icon);
    // Edge margins: across the strip, and at its ends. Text margins: before the title,
    // and between the title and the caption.
    void SetEdgeMargins(int across, int along);
    void SetTextMargins(int before, int between);

    QString Title() const { return m_strTitle; }
    QString Caption() const { return m_strCaption; }
    const QPixmap& Icon() const { return m_icon; }
    int Thickness() const { return m_nThickness; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitToHost();

    QWidget* m_pHost = nullptr;
    Edge m_edge = LeftEdge;
    int m_nThickness = kDefaultThickness;
    QString m_strTitle;
    QString m_strCaption;
    QPixmap m_icon;
    int m_nEdgeAcross = 5;
    int m_nEdgeAlong = 15;
    int m_nTextBefore = 4;
    int m_nTextBetween = 20;
};

#pragma once

#include <QColor>
#include <QLabel>
#include <QTimer>

#include <functional>
#include <utility>

class QUrl;

// A link on a dialog: its text in the desktop's link colour (red while the pointer is over
// it, and underlined), each made readable on the dialog's background, with the hand cursor
// and the URL as its tooltip. A click, or Space or Enter once it has
// the focus, hands the URL to the desktop; a link that opened shows as visited for as long
// as the label lives.
class CUrlLabel : public QLabel {
    Q_OBJECT

public:
    // Hands a URL to the program that opens it; false when that could not be done.
    using UrlOpener = std::function<bool(const QUrl& url)>;

    // The label keeps a little room around its text for its focus frame.
    explicit CUrlLabel(const QString& text, QWidget* parent = nullptr);

    // Stores the URL (the label's text when it is empty; an empty text becomes the URL),
    // fits the label to its text where it stands and shows the URL as its tooltip.
    void SetLinkUrl(const QString& url);
    QString LinkUrl() const { return m_strUrl; }

    // The colours of its states on its background: the palette's Link and LinkVisited, and red.
    QColor LinkColour() const;
    QColor VisitedColour() const;
    QColor HoverColour() const;

    bool IsHovered() const { return m_bHover; }
    bool IsVisited() const { return m_bVisited; }

    // QDesktopServices::openUrl and the application's beep unless replaced, as tests do.
    void SetUrlOpener(UrlOpener opener) { m_opener = std::move(opener); }
    void SetBeep(std::function<void()> beep) { m_beep = std::move(beep); }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnHoverCheck();
    void OpenLink();
    // The colour and underline of the current state.
    void ShowState();

    QString m_strUrl;
    bool m_bHover = false;
    bool m_bVisited = false;
    bool m_bPressed = false;
    QTimer m_hoverCheck;
    UrlOpener m_opener;
    std::function<void()> m_beep;
};

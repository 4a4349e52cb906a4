#pragma once

#include <QPixmap>
#include <QPushButton>

class CButtonTheme;

// A push button that shows pictures instead of text: the classic set carries its own
// face; the XP set, drawn on transparency, is laid over the style's own push-button
// face, which lights up under the mouse.
class CHoverBitmapButton : public QPushButton {
    Q_OBJECT

public:
    // The text is the stem of the pictures' names and is never shown, so a button that
    // people use needs its accessible name: what a screen reader says for it.
    explicit CHoverBitmapButton(const QString& text, QWidget* parent = nullptr);
    CHoverBitmapButton(const QString& text, const QString& accessibleName, QWidget* parent = nullptr);

    // Loads the pictures named after the button's text (":/pictures/<stem><letter>.png",
    // stem prefixed with "XP" in the XP look). True when the normal picture exists; the
    // button then takes its size.
    bool AttachToControl(CButtonTheme* theme);

    // The picture the button shows now, and its name; the themed face state under it.
    const QPixmap& ChosenPicture() const;
    QString ChosenPictureName() const;
    int ThemeState() const;
    bool IsHovered() const { return m_bHover; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Picture {
        QString name;
        QPixmap pixmap;
    };
    const Picture& Chosen() const;

    CButtonTheme* m_pTheme = nullptr;
    bool m_bHover = false;
    bool m_bXPBitmaps = false;
    QString m_strXPPrefix;
    Picture m_normal, m_selected, m_focused, m_disabled;
};

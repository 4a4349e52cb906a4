#pragma once

#include <QStyleOptionButton>

class QPainter;
class QPixmap;
class QStyle;
class QWidget;

// Decides once, at start-up, whether picture buttons take the themed ("XP") look, and
// draws the style's own push-button face for them with their picture laid on it.
class CButtonTheme {
public:
    // Push-button states of a themed face.
    enum State { Normal = 1, Hot = 2, Pressed = 3, Disabled = 4, Default = 5 };
    static constexpr int kPushButtonPart = 1;

    static bool IsXPLookSelected();

    void LoadThemeApi();
    void OpenButtonTheme(QWidget* window);
    // Draws the style's own push button over the button's rectangle, in the given state
    // (hover, press, enabled) with the button's own focus and default marks, and lays the
    // picture on it, centred and moved as the style moves a pressed button's label.
    // Without an open theme only the picture is drawn.
    void DrawThemedFace(QPainter& painter, int part, int state, QStyleOptionButton button,
                        const QPixmap& picture) const;

    bool m_bXPLook = false;
    bool m_bThemeOpen = false;
    bool m_bThemeApi = false;
    QStyle* m_hTheme = nullptr;
    QWidget* m_hwndOwner = nullptr;
};

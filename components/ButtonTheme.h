#pragma once

#include <QRect>

class QPainter;
class QStyle;
class QWidget;

// Decides once, at start-up, whether picture buttons take the themed ("XP") look, and
// draws the style's own push-button face for them.
class CButtonTheme {
public:
    // Push-button states of a themed face.
    enum State { Normal = 1, Hot = 2, Pressed = 3, Disabled = 4, Default = 5 };
    static constexpr int kPushButtonPart = 1;

    static bool IsXPLookSelected();

    void LoadThemeApi();
    void OpenButtonTheme(QWidget* window);
    // Draws the face, grown by one pixel on every side; nothing without an open theme.
    void DrawThemedFace(QPainter& painter, int part, int state, const QRect& rect) const;

    bool m_bXPLook = false;
    bool m_bThemeOpen = false;
    bool m_bThemeApi = false;
    QStyle* m_hTheme = nullptr;
    QWidget* m_hwndOwner = nullptr;
};

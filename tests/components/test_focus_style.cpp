/*
 * Checks by comparing pictures that a focused button and slider look different from unfocused ones
 * under CFocusFrameStyle. Drawn builds a fresh window for each picture and returns the control
 * alone as an image. The test takes such pairs in plain Fusion and in the style built on it.
 */
#include "components/FocusFrameStyle.h"

#include <QPushButton>
#include <QSlider>
#include <QStyleFactory>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A window with a control that has or lacks the keyboard focus, as drawn in a style.
QImage Drawn(QStyle* style, const std::function<QWidget*(QWidget*)>& make, bool focused)
{
    QWidget window;
    // A style set on a widget is not handed on to its children, so the control and the other
    // button are each given it as well.
    window.setStyle(style);
    QWidget* control = make(&window);
    control->setStyle(style);
    auto* other = new QPushButton(QStringLiteral("Elsewhere"), &window);
    other->setStyle(style);
    other->move(0, 60);
    window.resize(220, 100);
    window.show();
    window.activateWindow();
    // Focus takes effect only in an active window, so this waits before setting it. Both pictures
    // are meant to come from an active window, which leaves the focus as the one difference.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    (focused ? control : other)->setFocus(Qt::TabFocusReason);
    return control->grab().toImage();
}

TEST(FocusFrameStyle, AFocusedDefaultButtonAndSliderLookFocused)
{
    const struct {
        const char* name;
        bool fusionShowsFocus;
        std::function<QWidget*(QWidget*)> make;
    } controls[] = {
        {"default button", false, [](QWidget* parent) {
            auto* button = new QPushButton(QStringLiteral("OK"), parent);
            button->setDefault(true);
            button->resize(90, 28);
            return button;
        }},
        {"slider", false, [](QWidget* parent) {
            auto* slider = new QSlider(Qt::Horizontal, parent);
            slider->setRange(0, 100);
            slider->resize(150, 28);
            return slider;
        }},
    };
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    CFocusFrameStyle ours(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        // Fusion alone draws both the same, focused or not.
        EXPECT_EQ(Drawn(fusion.get(), c.make, true) != Drawn(fusion.get(), c.make, false), c.fusionShowsFocus);
        EXPECT_NE(Drawn(&ours, c.make, true), Drawn(&ours, c.make, false));
    }
}

}  // namespace

/*
 * Checks what CProgramStyle adds to Fusion by drawing controls to images and comparing pixels. One
 * test asks only whether focused and unfocused pictures differ; the others measure how far apart
 * they are in grey, on a light and a dark palette. Drawn goes through a real window and its
 * keyboard focus, while UncheckedBoxContrast calls the style directly on a blank image. Plain
 * Fusion serves as the yardstick in two of the tests.
 */
#include "components/ProgramStyle.h"

#include <QCheckBox>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStyleFactory>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// A window with a control that has or lacks the keyboard focus, as drawn in a style.
QImage Drawn(QStyle* style, const std::function<QWidget*(QWidget*)>& make, bool focused)
{
    // The window owns the control and the button and takes them with it at the return. The style
    // belongs to the caller and must outlive the call.
    QWidget window;
    window.setStyle(style);
    QWidget* control = make(&window);
    control->setStyle(style);
    auto* other = new QPushButton(QStringLiteral("Elsewhere"), &window);
    other->setStyle(style);
    other->move(0, 60);
    window.resize(220, 100);
    window.show();
    window.activateWindow();
    // ASSERT_TRUE cannot be used in a function that returns a value, so a window that does not
    // become active is reported and the picture is taken anyway.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    (focused ? control : other)->setFocus(Qt::TabFocusReason);
    return control->grab().toImage();
}

TEST(ProgramStyle, AFocusedDefaultButtonSliderAndEmptyListLookFocused)
{
    const struct {
        const char* name;
        bool fusionShowsFocus;
        std::function<QWidget*(QWidget*)> make;
    } controls[] = {
        {"default button", false,
         [](QWidget* parent) {
             auto* button = new QPushButton(QStringLiteral("OK"), parent);
             button->setDefault(true);
             button->resize(90, 28);
             return button;
         }},
        {"slider", false,
         [](QWidget* parent) {
             auto* slider = new QSlider(Qt::Horizontal, parent);
             slider->setRange(0, 100);
             slider->resize(150, 28);
             return slider;
         }},
        {"empty list", false,
         [](QWidget* parent) {
             // With no rows there is no current item to carry a focus mark, so the mark has to
             // come from the list itself. At 50 pixels high the list ends above the other button,
             // which starts at 60.
             auto* list = new QTreeWidget(parent);
             list->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Pct")});
             list->resize(150, 50);
             return list;
         }},
    };
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    CProgramStyle ours(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        // Fusion alone draws both the same, focused or not.
        EXPECT_EQ(Drawn(fusion.get(), c.make, true) != Drawn(fusion.get(), c.make, false), c.fusionShowsFocus);
        EXPECT_NE(Drawn(&ours, c.make, true), Drawn(&ours, c.make, false));
    }
}

// The largest difference in grey between two pictures of one size.
int LargestGreyDifference(const QImage& one, const QImage& other)
{
    // The scan goes by the size of the first picture, so the second must be at least as large. A
    // single pixel can set the result: equal pictures give 0, black against white 255.
    int most = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x)
            most = std::max(most, std::abs(qGray(one.pixel(x, y)) - qGray(other.pixel(x, y))));
    }
    return most;
}

QPalette DarkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x24, 0x24, 0x24));
    dark.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::ButtonText, Qt::white);
    // This is grey 55 against the window's 36, a difference of 19, so a focus mark in this plain
    // colour on the window could not reach the 100 asked of the check box.
    dark.setColor(QPalette::Highlight, QColor(0x2A, 0x3A, 0x4A));
    return dark;
}

TEST(ProgramStyle, AFocusedCheckBoxStandsOutOnLightAndDarkPalettes)
{
    CProgramStyle ours(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const QPalette& palette : {QPalette(Qt::white), DarkPalette()}) {
        SCOPED_TRACE(palette.color(QPalette::Window).name().toStdString());
        const auto make = [&](QWidget* parent) {
            auto* box = new QCheckBox(QStringLiteral("Convert"), parent);
            box->setPalette(palette);
            box->resize(150, 24);
            return box;
        };
        EXPECT_GE(LargestGreyDifference(Drawn(&ours, make, true), Drawn(&ours, make, false)), 100);
    }
}

// The largest difference in grey between an unchecked box, drawn on the list's base colour,
// and that colour.
int UncheckedBoxContrast(QStyle& style, const QPalette& palette)
{
    QImage image(24, 24, QImage::Format_ARGB32);
    const QColor base = palette.color(QPalette::Base);
    image.fill(base);
    QStyleOptionViewItem option;
    // Leaves a margin of 4 pixels in the base colour on each side of the box.
    option.rect = QRect(4, 4, 16, 16);
    option.palette = palette;
    // State_Off asks for the unchecked look, and without State_Enabled the option would describe a
    // disabled box.
    option.state = QStyle::State_Enabled | QStyle::State_Off;
    QPainter painter(&image);
    style.drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &option, &painter);
    // Painting ends before the pixels are read back from the same image.
    painter.end();
    int most = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            most = std::max(most, std::abs(qGray(image.pixel(x, y)) - qGray(base.rgb())));
    }
    return most;
}

TEST(ProgramStyle, AnUncheckedBoxShowsOnLightAndDarkPalettes)
{
    const QPalette dark = DarkPalette();
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    CProgramStyle ours(QStyleFactory::create(QStringLiteral("Fusion")));
    // Fusion alone: a box barely apart from the dark list behind it.
    EXPECT_LT(UncheckedBoxContrast(*fusion, dark), 40);
    for (const QPalette& palette : {QPalette(Qt::white), dark}) {
        SCOPED_TRACE(palette.color(QPalette::Base).name().toStdString());
        // On the dark base, grey 36, some pixel must reach 136 or more; on a white base some pixel
        // must be 155 or less.
        EXPECT_GE(UncheckedBoxContrast(ours, palette), 100);
    }
}

}  // namespace

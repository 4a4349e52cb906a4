/*
 * Checks the contrast helpers on known colour pairs, then the colours of a rendered tooltip card.
 * Ratios are first measured against fixed numbers, and the second test relies on that measure to
 * judge what Readable returns. The last test goes through real widgets: it sets an application
 * palette, shows a card over a window, grabs it as an image and asks UnreadableCardColours for the
 * colours that do not stand out.
 */
#include "components/Contrast.h"
#include "components/PPToolTip.h"
#include "tests/common/CardContrast.h"
#include "tests/common/QtPrinting.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(Contrast, RatiosAsWcagMeasuresThem)
{
    // The ratio is the lighter luminance over the darker, each with 0.05 added: white on black
    // gives 1.05 / 0.05 = 21, and a colour on itself gives 1.
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(ContrastRatio(Qt::white, Qt::white), 1.0, 0.01);
    // The old "Source invalid" mauve under white text, and the old link blue on a dark window.
    EXPECT_NEAR(ContrastRatio(Qt::white, QColor(172, 142, 150)), 2.97, 0.01);
    EXPECT_NEAR(ContrastRatio(QColor(0, 0, 238), QColor(0x35, 0x35, 0x35)), 1.31, 0.01);
}

TEST(Contrast, AColourIsMadeReadableInItsOwnHue)
{
    const struct {
        const char* name;
        QColor colour;
        QColor background;
        bool kept;
    } cases[] = {
        {"blue on white is kept", QColor(0, 0, 238), Qt::white, true},
        {"blue on a dark window is lightened", QColor(0, 0, 238), QColor(0x35, 0x35, 0x35), false},
        {"red on white is darkened", Qt::red, Qt::white, false},
        {"red on a dark window is lightened", Qt::red, QColor(0x35, 0x35, 0x35), false},
        {"purple on black is lightened", QColor(85, 26, 139), Qt::black, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QColor readable = Readable(c.colour, c.background);
        EXPECT_GE(ContrastRatio(readable, c.background), 4.5);
        // QColor's equality also compares the colour model, so a kept colour must come back as RGB
        // and not as the same shade in HSL.
        EXPECT_EQ(readable == c.colour, c.kept);
        // The same hue, only lighter or darker.
        EXPECT_LE(std::abs(readable.hslHue() - c.colour.hslHue()), 2);
    }
}

// Every style of the cards' mark-up, on the window's shading, on a light and a dark desktop:
// the card keeps its own light shading on both.
TEST(Contrast, EveryColourOfACardReadsOnItsShading)
{
    const QString card = QStringLiteral(
        "<td><center><h2>Source Files</h2></center><br><hr color=green><br>\n  Left: Take L.wav \nRight: "
        "<i>(none found)</i><br>\n<center><h3>New file list</h3></center><br><b>Data size mismatch!</b>\n\n"
        "Sample Rate: 48,000 Hz<br>Resolution: 24 bit PCM\nLast run: not written - an existing file was kept</td>");
    const QPalette desktop = QApplication::palette();
    // A palette built from one colour uses it for the window and derives the rest, so this dark
    // grey brings light text with it.
    for (const QPalette& palette : {desktop, QPalette(QColor(0x2d, 0x2f, 0x33))}) {
        SCOPED_TRACE(palette.color(QPalette::Window).name().toStdString());
        // Set before the window and the tip are made, so both start out with the palette under
        // test.
        QApplication::setPalette(palette);
        QWidget window;
        window.resize(400, 300);
        window.show();
        CPPToolTip tip;
        tip.Create(&window, true);
        tip.AddTool(&window);
        tip.SetColorBk(Qt::white, QColor(240, 247, 255), QColor(192, 192, 208));
        tip.SetEffectBk(CPPToolTip::kEffectMetal, 5);
        tip.ShowNow(&window, window.mapToGlobal(QPoint(60, 250)), card);
        ASSERT_TRUE(tip.IsShown());
        EXPECT_EQ(UnreadableCardColours(tip.grab().toImage(), card), QStringList());
    }
    QApplication::setPalette(desktop);
}

}  // namespace

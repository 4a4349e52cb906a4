/*
 * Tests the conversion from dialog units to pixels and the choice of a dialog's font by
 * UseDialogFont. The conversion is compared with font metrics measured directly. The font tests
 * set an application font, call UseDialogFont with a size in dialog units and read back which font
 * the dialog got; the fixture then puts the old application font back.
 */
#include "components/DialogUnits.h"
#include "tests/common/QtPrinting.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Sets the application's font for one test, as a desktop's platform theme would.
class DesktopFont : public ::testing::Test {
protected:
    void TearDown() override { QApplication::setFont(m_saved); }

    static QFont WithPoints(qreal points)
    {
        QFont font = QApplication::font();
        font.setPointSizeF(points);
        return font;
    }

    // The room UseDialogFont keeps for the window manager's frame is not counted here.
    static bool Fits(const QWidget& dialog, int width, int height)
    {
        const QSize size = DialogUnitRect(dialog, 0, 0, width, height).size();
        const QSize screen = dialog.screen()->availableGeometry().size();
        return size.width() <= screen.width() && size.height() <= screen.height();
    }

private:
    // Read while the fixture is constructed, which googletest does anew for each test before its
    // body runs, so this is the font from before the change.
    const QFont m_saved = QApplication::font();
};

TEST(DialogUnits, FourAcrossAreAnAverageLetterAndEightDownALine)
{
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    for (const char* family : {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"}) {
        for (const qreal points : {8.0, 9.0, 10.0, 11.0, 14.0}) {
            SCOPED_TRACE(std::string(family) + " " + std::to_string(points));
            QFont font(QString::fromLatin1(family));
            font.setPointSizeF(points);
            const QFontMetrics metrics(font);
            // The 52 letters at 4 units each make 208 units, so the width should equal the advance
            // of the whole alphabet. With letters averaging 7 pixels both come to 364.
            const QRect alphabet = DialogUnitRect(font, 0, 0, 4 * 52, 8);
            EXPECT_NEAR(alphabet.width(), metrics.horizontalAdvance(letters), 1);
            EXPECT_NEAR(alphabet.height(), metrics.height(), 1);
            // Places and sizes in the same measure: a control right of another starts where it ends.
            const QRect left = DialogUnitRect(font, 10, 20, 50, 14);
            const QRect right = DialogUnitRect(font, 60, 20, 50, 14);
            EXPECT_NEAR(right.left(), left.left() + left.width(), 1);
        }
    }
}

TEST_F(DesktopFont, ADialogThatFitsTakesTheDesktopsFontAsItIs)
{
    const QFont desktop = WithPoints(9);
    QApplication::setFont(desktop);
    QWidget dialog;
    UseDialogFont(dialog, 100, 60);
    EXPECT_EQ(dialog.font(), desktop);
}

TEST_F(DesktopFont, ALargeDesktopFontIsMadeSmallerUntilTheDialogFitsItsScreen)
{
    QApplication::setFont(WithPoints(30));
    QWidget dialog;
    // The height worked out below is what fills the screen, plus 40 units. With 800 pixels and a
    // 45-pixel line it is 8 * 800 / 45 = 142, then 182 units, or about 1023 pixels.
    const QSize screen = dialog.screen()->availableGeometry().size();
    // Too tall for the screen at 30 points.
    const int height = 8 * screen.height() / QFontMetrics(QApplication::font()).height() + 40;
    UseDialogFont(dialog, 100, height);
    EXPECT_EQ(dialog.font().family(), QApplication::font().family());
    EXPECT_LT(dialog.font().pointSizeF(), 30);
    EXPECT_GE(dialog.font().pointSizeF(), 7);
    EXPECT_TRUE(Fits(dialog, 100, height))
        << DialogUnitRect(dialog, 0, 0, 100, height).height() << " px on a screen of " << screen.height();
    // Only as much smaller as needed: half a point more would not have fitted.
    QWidget larger;
    QFont next = dialog.font();
    next.setPointSizeF(dialog.font().pointSizeF() + 0.5);
    larger.setFont(next);
    // The larger font is held against the screen less 48 pixels each way. On a screen 800 pixels
    // high it has to exceed 752, so it may still fit the bare screen.
    const QSize room = screen - QSize(48, 48);
    EXPECT_GT(DialogUnitRect(larger, 0, 0, 100, height).height(), room.height());
}

TEST_F(DesktopFont, AFontInPixelsIsKept)
{
    QFont pixels = QApplication::font();
    // A font sized in pixels reports -1 as its point size, so it has no points to step down from.
    // At 60 pixels, 302 units down come to about 302 * 60 / 8 = 2265 pixels, and the size must
    // stay even so.
    pixels.setPixelSize(60);
    QApplication::setFont(pixels);
    QWidget dialog;
    UseDialogFont(dialog, 320, 302);
    EXPECT_EQ(dialog.font().pixelSize(), 60);
}

}  // namespace

#include "components/Contrast.h"
#include "tests/common/QtPrinting.h"

#include <gtest/gtest.h>

namespace {

TEST(Contrast, RatiosAsWcagMeasuresThem)
{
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
        EXPECT_EQ(readable == c.colour, c.kept);
        // The same hue, only lighter or darker.
        EXPECT_LE(std::abs(readable.hslHue() - c.colour.hslHue()), 2);
    }
}

}  // namespace

/*
 * Checks how KCSideBanner takes a strip along a window's left or top edge and what it paints
 * there. Attach makes the banner a child of the window, grows the window by the strip's thickness
 * and shifts the controls, or the layout's margin, out of the way. The geometry tests compare the
 * result with fixed sums, and the painting tests grab the attached banner into an image and read
 * its pixels.
 */
#include "components/Contrast.h"
#include "components/SideBanner.h"
#include "tests/common/QtPrinting.h"

#include <QImage>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// No thickness is passed, so the default of 50 applies: the width goes from 300 to 350 and the
// label's x from 10 to 60, while y and the window's position stay put.
TEST(SideBanner, ALeftBannerWidensTheWindowAndMovesItsControls)
{
    QWidget window;
    window.move(40, 30);
    window.resize(300, 200);
    auto* label = new QLabel(QStringLiteral("control"), &window);
    label->move(10, 12);
    auto* banner = new KCSideBanner;
    ASSERT_TRUE(banner->Attach(&window, KCSideBanner::LeftEdge, 0xFFF0));
    EXPECT_EQ(window.size(), QSize(350, 200));
    EXPECT_EQ(window.pos(), QPoint(40, 30));
    EXPECT_EQ(label->pos(), QPoint(60, 12));
    EXPECT_EQ(banner->parentWidget(), &window);
    // The id doubles as the object name, written in decimal: 0xFFF0 is 65520.
    EXPECT_EQ(banner->objectName(), QStringLiteral("65520"));
    EXPECT_EQ(banner->geometry(), QRect(0, 0, 50, 200));
    window.show();
    // Qt holds back a hidden widget's resize event until it is shown, so the window must be
    // visible for the banner to follow the new height at once.
    window.resize(350, 320);
    EXPECT_EQ(banner->geometry(), QRect(0, 0, 50, 320));
    EXPECT_FALSE(banner->Attach(&window, KCSideBanner::TopEdge, 1));
}

TEST(SideBanner, ATopBannerHeightensTheWindow)
{
    QWidget window;
    window.resize(280, 120);
    auto* label = new QLabel(QStringLiteral("control"), &window);
    label->move(7, 8);
    KCSideBanner* banner = new KCSideBanner;
    ASSERT_TRUE(banner->Attach(&window, KCSideBanner::TopEdge, 0xFFF0));
    EXPECT_EQ(window.size(), QSize(280, 170));
    EXPECT_EQ(label->pos(), QPoint(7, 58));
    EXPECT_EQ(banner->geometry(), QRect(0, 0, 280, 50));
}

TEST(SideBanner, AWindowWithALayoutMakesRoom)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(9, 9, 9, 9);
    layout->addWidget(new QLabel(QStringLiteral("control")));
    window.resize(200, 100);
    auto* banner = new KCSideBanner;
    // A layout would undo a move of its controls at its next pass, so the room comes from its
    // margin: 9 + 30 = 39 on the left.
    ASSERT_TRUE(banner->Attach(&window, KCSideBanner::LeftEdge, 0xFFF0, 30));
    EXPECT_EQ(layout->contentsMargins(), QMargins(39, 9, 9, 9));
    EXPECT_EQ(window.width(), 230);
    EXPECT_EQ(banner->Thickness(), 30);
}

TEST(SideBanner, DrawsItsTextAndIconOnItsGradient)
{
    QWidget window;
    window.resize(300, 400);
    auto* banner = new KCSideBanner;
    banner->Attach(&window, KCSideBanner::LeftEdge, 0xFFF0);
    // Taken before a text or icon is set, as the baseline for the count of changed pixels below.
    const QImage plain = banner->grab().toImage();
    // The gradient runs along the strip.
    EXPECT_NE(plain.pixelColor(25, 5), plain.pixelColor(25, 395));

    banner->SetTitle(QStringLiteral("Braidwell"));
    banner->SetCaption(QStringLiteral("Interleave multiple mono sound files"));
    QPixmap icon(32, 32);
    icon.fill(Qt::red);
    banner->SetIcon(icon);
    icon.fill(Qt::green);
    EXPECT_EQ(banner->Icon().toImage().pixelColor(0, 0), QColor(Qt::red));
    banner->SetEdgeMargins(5, 15);
    banner->SetTextMargins(4, 20);
    EXPECT_EQ(banner->Title(), QStringLiteral("Braidwell"));
    const QImage drawn = banner->grab().toImage();
    // The icon sits at the foot, centred across the strip.
    EXPECT_EQ(drawn.pixelColor(25, 400 - 15 - 16), QColor(Qt::red));
    int changed = 0;
    // The icon is 32 high with 15 below it, so it fills rows 353 to 384. Stopping at row 339
    // leaves the texts as the source of the changes.
    for (int y = 0; y < 400 - 60; ++y)
        for (int x = 0; x < 50; ++x)
            changed += drawn.pixelColor(x, y) != plain.pixelColor(x, y);
    EXPECT_GT(changed, 200);
}

TEST(SideBanner, AWindowOfLimitedSizeGrowsByTheThicknessAndKeepsItsControlsInside)
{
    enum Limit { FixedSize, FixedSizeWithLayout, FixedByItsLayout, MaximumSize, MinimumSize };
    const struct {
        Limit limit;
        KCSideBanner::Edge edge;
    } cases[] = {{FixedSize, KCSideBanner::LeftEdge},           {FixedSize, KCSideBanner::TopEdge},
                 {FixedSizeWithLayout, KCSideBanner::LeftEdge}, {FixedByItsLayout, KCSideBanner::TopEdge},
                 {FixedByItsLayout, KCSideBanner::LeftEdge},    {MaximumSize, KCSideBanner::TopEdge},
                 {MinimumSize, KCSideBanner::LeftEdge}};
    for (const auto& [limit, edge] : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << limit << ", edge " << edge);
        QWidget window;
        if (limit == FixedSize || limit == MaximumSize || limit == MinimumSize) {
            // Controls placed by hand up to the window's edges.
            auto* first = new QLabel(QStringLiteral("first"), &window);
            first->setGeometry(0, 0, 120, 20);
            auto* last = new QLabel(QStringLiteral("last"), &window);
            // This label ends exactly at 300 by 200, so a shift without an equal growth of the
            // window would push it out.
            last->setGeometry(180, 180, 120, 20);
            if (limit != MinimumSize)
                window.setMaximumSize(300, 200);
            if (limit != MaximumSize)
                window.setMinimumSize(300, 200);
            window.resize(300, 200);
        } else {
            auto* layout = new QVBoxLayout(&window);
            layout->addWidget(new QLabel(QStringLiteral("first")));
            layout->addWidget(new QLabel(QStringLiteral("last")));
            // The layout now holds the window at its own size hint, so a plain resize of the
            // window would not last.
            if (limit == FixedByItsLayout)
                layout->setSizeConstraint(QLayout::SetFixedSize);
            else
                window.setFixedSize(window.minimumSizeHint());
            // Runs the layout now, so that the size read next is the settled one.
            layout->activate();
        }
        const QSize before = window.size();
        auto* banner = new KCSideBanner;
        ASSERT_TRUE(banner->Attach(&window, edge, 0xFFF0));
        window.show();
        // Layout work and resize events may wait for the show, so sizes are compared after it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QSize grown =
            edge == KCSideBanner::LeftEdge ? QSize(banner->Thickness(), 0) : QSize(0, banner->Thickness());
        EXPECT_EQ(window.size(), before + grown);
        EXPECT_EQ(banner->geometry().size(), edge == KCSideBanner::LeftEdge
                                                 ? QSize(banner->Thickness(), window.height())
                                                 : QSize(window.width(), banner->Thickness()));
        for (const QLabel* control : window.findChildren<QLabel*>()) {
            SCOPED_TRACE(control->text().toStdString());
            EXPECT_TRUE(window.rect().contains(control->geometry()));
            EXPECT_FALSE(control->geometry().intersects(banner->geometry()));
            // Catches a layout that makes room by squeezing a label below its text.
            EXPECT_GE(control->width(), control->minimumSizeHint().width());
        }
    }
}

TEST(SideBanner, ItsTextsAreReadableAlongTheWholeGradient)
{
    // Ties ContrastRatio to known values first, since the checks below rest on it.
    EXPECT_NEAR(ContrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);

    QWidget window;
    window.resize(300, 400);
    auto* banner = new KCSideBanner;
    banner->Attach(&window, KCSideBanner::LeftEdge, 0xFFF0);
    const QImage drawn = banner->grab().toImage();
    // Along the strip's outer edge, where neither text nor icon lies, from its head to its foot.
    double lowest = 21;
    for (int y = 0; y < drawn.height(); ++y) {
        const QColor background = drawn.pixelColor(1, y);
        lowest = std::min({lowest, ContrastRatio(KCSideBanner::kTitleColour, background),
                           ContrastRatio(KCSideBanner::kCaptionColour, background)});
    }
    // 4.5 is the contrast WCAG asks of normal text at level AA.
    EXPECT_GE(lowest, 4.5);
    // A ratio of 1 means equal luminance: the ends are compared in brightness, not in hue.
    EXPECT_NEAR(ContrastRatio(drawn.pixelColor(1, 0), KCSideBanner::kHeadColour), 1.0, 0.05);
    EXPECT_NEAR(ContrastRatio(drawn.pixelColor(1, drawn.height() - 1), KCSideBanner::kFootColour), 1.0, 0.05);
}

}  // namespace

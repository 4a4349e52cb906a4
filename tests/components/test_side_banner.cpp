#include "components/SideBanner.h"
#include "tests/common/QtPrinting.h"

#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(banner->objectName(), QStringLiteral("65520"));
    EXPECT_EQ(banner->geometry(), QRect(0, 0, 50, 200));
    window.show();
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
    for (int y = 0; y < 400 - 60; ++y)
        for (int x = 0; x < 50; ++x)
            changed += drawn.pixelColor(x, y) != plain.pixelColor(x, y);
    EXPECT_GT(changed, 200);
}

}  // namespace

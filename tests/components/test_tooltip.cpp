/*
 * Checks the tooltip in two layers: ParseMarkup, which turns HTML-like text into lines of styled
 * runs and rules, and CPPToolTip, which shows such a card after the pointer rests on a tool. In
 * the fixture a mouse move reaches the tool, the tip waits, then emits DisplayNotification. The
 * connected lambda records the request and writes the reply text and anchor shift into it, and the
 * tip shows the result. Tests therefore set the reply members before they move the pointer, then
 * wait with the event loop running.
 */
#include "components/PPToolTip.h"
#include "tests/common/QtPrinting.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kHint = QStringLiteral(
    "<td><center><h3>New file list</h3></center><br><hr color=green><br>Place over a file name for details.</td>");

// The first br ends the heading's line and the second ends the rule's, so neither leaves an empty
// line: heading, rule, text make three.
TEST(TooltipMarkup, LaysOutTheHintCard)
{
    const std::vector<MarkupLine> lines = ParseMarkup(kHint);
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(lines[0].runs.size(), 1u);
    EXPECT_TRUE(lines[0].centred);
    EXPECT_EQ(lines[0].runs[0].text, QStringLiteral("New file list"));
    EXPECT_EQ(lines[0].runs[0].font.family(), QStringLiteral("Arial"));
    EXPECT_EQ(lines[0].runs[0].font.pointSizeF(), 12.0);
    EXPECT_TRUE(lines[0].runs[0].font.bold());
    EXPECT_EQ(lines[0].runs[0].colour, QColor(0xb8, 0x6e, 0x00));
    // The colour name is read as in HTML, where green is #008000; Qt::green would be #00ff00.
    EXPECT_EQ(lines[1].rule, QColor(0x00, 0x80, 0x00));
    EXPECT_TRUE(lines[1].runs.empty());
    EXPECT_FALSE(lines[2].centred);
    EXPECT_EQ(lines[2].runs[0].text, QStringLiteral("Place over a file name for details."));
    EXPECT_EQ(lines[2].runs[0].font.family(), QStringLiteral("Verdana"));
    EXPECT_EQ(lines[2].runs[0].font.pointSizeF(), 10.0);
    EXPECT_EQ(lines[2].runs[0].colour, QColor(Qt::black));
}

// Unlike in HTML, a newline breaks the line just as br does. The six lines are the heading, an
// empty one, Left, Right, another empty one and the bold text.
TEST(TooltipMarkup, NewlinesBreakLinesAndStylesNest)
{
    const std::vector<MarkupLine> lines = ParseMarkup(
        QStringLiteral("<td><center><h2>Source Files</h2></center><br>\n  Left: <i>(none found)</i> \nRight: "
                       "b.wav<br>\n<b>Data size mismatch!</b></td>"));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].runs[0].font.pointSizeF(), 13.0);
    EXPECT_EQ(lines[0].runs[0].font.family(), QStringLiteral("Verdana"));
    EXPECT_TRUE(lines[1].runs.empty());  // "<br>" then a newline leave an empty line
    // A change of style starts a new run: the plain start with its two leading spaces, the italic
    // words, then the space after them.
    ASSERT_EQ(lines[2].runs.size(), 3u);
    EXPECT_EQ(lines[2].runs[0].text, QStringLiteral("  Left: "));
    EXPECT_TRUE(lines[2].runs[1].font.italic());
    EXPECT_FALSE(lines[2].runs[2].font.italic());
    EXPECT_EQ(lines[3].runs[0].text, QStringLiteral("Right: b.wav"));
    EXPECT_TRUE(lines[4].runs.empty());
    EXPECT_TRUE(lines[5].runs[0].font.bold());
    EXPECT_FALSE(lines[5].centred);
}

// Each line as its text, a rule as "<hr" and its colour ">".
QStringList Outline(const std::vector<MarkupLine>& lines)
{
    QStringList outline;
    for (const MarkupLine& line : lines) {
        // A valid rule colour is what tells a rule from a line of text.
        QString text = line.rule.isValid() ? QStringLiteral("<hr %1>").arg(line.rule.name()) : QString();
        for (const MarkupRun& run : line.runs)
            text += run.text;
        outline.append(text);
    }
    return outline;
}

TEST(TooltipMarkup, ARuleTakesALineOfItsOwn)
{
    // A rule closes the text line before it, and one br after it is swallowed, even behind a
    // space. A rule at the end leaves no empty line after it.
    const struct {
        const char* markup;
        QStringList lines;
    } cases[] = {
        {"a<hr>b", {"a", "<hr #008000>", "b"}},
        {"<hr color=red>b<br>c", {"<hr #ff0000>", "b", "c"}},
        {"<hr><br>b", {"<hr #008000>", "b"}},
        {"<hr> <br>b", {"<hr #008000>", "b"}},
        {"<hr><hr color=blue>", {"<hr #008000>", "<hr #0000ff>"}},
        {"a<hr>", {"a", "<hr #008000>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(Outline(ParseMarkup(QString::fromLatin1(c.markup))), c.lines);
    }
    // Text after a rule keeps the styles that were open.
    const std::vector<MarkupLine> lines = ParseMarkup(QStringLiteral("<center><b>a<hr>b</b></center>"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[2].centred);
    EXPECT_TRUE(lines[2].runs[0].font.bold());
}

class TooltipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window.resize(400, 300);
        // Leaves room above the tool, where the tip goes by default.
        m_window.move(200, 300);
        m_tool = new QWidget(&m_window);
        m_tool->setGeometry(20, 20, 300, 200);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        ASSERT_TRUE(m_tip.Create(&m_window, true));
        m_tip.SetBehaviour(CPPToolTip::MultipleShow | CPPToolTip::NoHideTimer);
        m_tip.SetNotify(true);
        m_tip.AddTool(m_tool);
        m_tip.SetAnimationStep(CPPToolTip::FadeIn, 2);
        m_tip.SetAnimationStep(CPPToolTip::FadeOut, 3);
        // The lambda runs inside the signal, so the tip sees its changes to info on return. The
        // copy is stored first and thus holds what the tip proposed, not the reply.
        QObject::connect(&m_tip, &CPPToolTip::DisplayNotification, [this](TooltipDisplayInfo* info) {
            m_notifications.push_back(*info);
            info->text = m_replyText;
            info->anchor += m_replyShift;
        });
    }

    void MoveTo(const QPoint& local)
    {
        // The event goes straight to the tool and the real cursor stays where it is, so
        // QCursor::pos() does not follow these moves.
        QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(m_tool->mapToGlobal(local)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_tool, &move);
    }

    bool ShowsWithin(int milliseconds)
    {
        // Events are processed while waiting and the call returns as soon as the tip shows. A
        // false result takes the full time.
        return QTest::qWaitFor([this] { return m_tip.IsShown(); }, milliseconds);
    }

    // The window has the balloon's shape: none of it at the corners or beside the pointer.
    void ExpectTheBalloonsShape()
    {
        const QRegion shape = m_tip.mask();
        const int right = m_tip.width() - 1;
        const int bottom = m_tip.height() - 1;
        for (const QPoint& corner : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)}) {
            EXPECT_FALSE(shape.contains(corner)) << "corner " << corner.x() << "," << corner.y();
        }
        EXPECT_TRUE(shape.contains(m_tip.rect().center()));
        // Four rows from its point the pointer is a few pixels wide, leaning to the balloon's near edge.
        const QPoint point = m_tip.PointerTip();
        // PointerTip has y 0 when the pointer is on top, otherwise the tip's height, one past the
        // last row. At a height of 100 the fourth row from the point is 96; on top it is 3.
        const int row = point.y() == 0 ? 3 : point.y() - 4;
        // The sign points to the tip's middle. With the point at x 16 it is 1: the shape must
        // touch columns 14 to 18 and leave 12 and 24 free.
        const int toward = point.x() < m_tip.width() / 2 ? 1 : -1;
        EXPECT_TRUE(shape.intersects(QRect(point.x() - 2, row, 5, 1)));
        EXPECT_FALSE(shape.contains(QPoint(point.x() - toward * 4, row)));
        EXPECT_FALSE(shape.contains(QPoint(point.x() + toward * 8, row)));
    }

    QWidget m_window;
    QWidget* m_tool = nullptr;
    // Members are destroyed in reverse order, so the tip goes before the window it was created
    // for. Qt deletes the children a window still has when it dies, which must not happen to a
    // member object.
    CPPToolTip m_tip;
    std::vector<TooltipDisplayInfo> m_notifications;
    QString m_replyText = kHint;
    QPoint m_replyShift;
};

TEST_F(TooltipTest, AsksItsParentBeforeShowingAfterTheRest)
{
    QElapsedTimer clock;
    clock.start();
    MoveTo(QPoint(50, 150));
    ASSERT_TRUE(ShowsWithin(3000));
    // The 20 ms allow for a timer that fires slightly early.
    EXPECT_GE(clock.elapsed(), CPPToolTip::kRestMs - 20);
    ASSERT_EQ(m_notifications.size(), 1u);
    EXPECT_EQ(m_notifications[0].code, 0x464);
    EXPECT_EQ(m_notifications[0].toolWindow, m_tool);
    EXPECT_EQ(m_notifications[0].anchor, m_tool->mapToGlobal(QPoint(50, 150)));
    EXPECT_EQ(m_tip.ShownText(), kHint);
    // IsShown is already true while the card fades in, so the full level is waited for separately.
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_tip.FadeLevel() == 100; }, 1000));
}

TEST_F(TooltipTest, UsesTheReplacedTextAndMovedAnchor)
{
    m_replyText = QStringLiteral("<b>replaced</b>");
    m_replyShift = QPoint(5, 20);
    MoveTo(QPoint(60, 160));
    ASSERT_TRUE(ShowsWithin(3000));
    EXPECT_EQ(m_tip.ShownText(), QStringLiteral("<b>replaced</b>"));
    const QPoint anchor = m_tool->mapToGlobal(QPoint(60, 160)) + QPoint(5, 20);
    EXPECT_EQ(m_tip.AnchorPoint(), anchor);
    // Above the point, the pointer 16 pixels from the tip's left edge touching it.
    EXPECT_EQ(m_tip.geometry().topLeft() + m_tip.PointerTip(), anchor);
    EXPECT_EQ(m_tip.PointerTip(), QPoint(CPPToolTip::kPointerOffset, m_tip.height()));
    ExpectTheBalloonsShape();
}

TEST_F(TooltipTest, AnEmptyTextShowsNothing)
{
    m_replyText.clear();
    MoveTo(QPoint(50, 150));
    EXPECT_FALSE(ShowsWithin(1200));
    // The one request proves that the rest did elapse and that the empty reply, not a missing
    // move, kept the tip away.
    EXPECT_EQ(m_notifications.size(), 1u);
}

TEST_F(TooltipTest, HidesOnMoveClickOrKeyAndShowsAgainAfterAnotherRest)
{
    MoveTo(QPoint(50, 150));
    ASSERT_TRUE(ShowsWithin(3000));
    QTest::keyClick(m_tool, Qt::Key_A);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_tip.IsShown(); }, 1000));

    MoveTo(QPoint(52, 150));
    ASSERT_TRUE(ShowsWithin(3000));
    EXPECT_EQ(m_notifications.size(), 2u);
    MoveTo(QPoint(53, 151));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_tip.IsShown(); }, 1000));
    // No new move is sent here: the one that hid the tip also began the next rest.
    ASSERT_TRUE(ShowsWithin(3000));
    QTest::mouseClick(m_tool, Qt::LeftButton, {}, QPoint(53, 151));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_tip.IsShown(); }, 1000));
}

TEST_F(TooltipTest, WithoutMultipleShowItShowsOncePerVisit)
{
    m_tip.SetBehaviour(CPPToolTip::NoHideTimer);
    MoveTo(QPoint(50, 150));
    ASSERT_TRUE(ShowsWithin(3000));
    MoveTo(QPoint(51, 150));
    // The first tip may still be up when the wait begins, so IsShown alone would be true at once.
    // A second request must come with it to count as a new show.
    EXPECT_FALSE(QTest::qWaitFor([this] { return m_tip.IsShown() && m_notifications.size() > 1; }, 1200));
    EXPECT_EQ(m_notifications.size(), 1u);
}

TEST_F(TooltipTest, TransparencyAboveOneHundredIsIgnored)
{
    EXPECT_EQ(m_tip.Transparency(), 0);
    m_tip.SetTransparency(30);
    EXPECT_EQ(m_tip.Transparency(), 30);
    // A value out of range leaves the earlier 30 in place; it is not clamped to 100.
    m_tip.SetTransparency(101);
    EXPECT_EQ(m_tip.Transparency(), 30);
    MoveTo(QPoint(50, 150));
    ASSERT_TRUE(ShowsWithin(3000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_tip.FadeLevel() == 100; }, 1000));
    // The transparency is the edge's, drawn by the tip: the window itself is opaque once faded in.
    EXPECT_NEAR(m_tip.windowOpacity(), 1.0, 0.01);
}

TEST_F(TooltipTest, AnotherPlacementPrefersBelow)
{
    m_tip.SetDefaultPlacement(0);
    MoveTo(QPoint(50, 50));
    ASSERT_TRUE(ShowsWithin(3000));
    EXPECT_EQ(m_tip.PointerTip(), QPoint(CPPToolTip::kPointerOffset, 0));
    EXPECT_EQ(m_tip.geometry().topLeft() + m_tip.PointerTip(), m_tip.AnchorPoint());
    ExpectTheBalloonsShape();
}

TEST_F(TooltipTest, FlipsToStayOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The window is 400 wide, so it runs past the screen's right edge. The pointer at x 298 of the
    // tool ends up about 62 pixels from that edge and about 22 below the top, too close for the
    // usual place above and to the right.
    m_window.move(screen.right() - 380, screen.top());
    // Lets the move take effect before MoveTo maps the point to the screen.
    QApplication::processEvents();
    m_replyShift = QPoint();
    // Near the top right corner: below the point, pointer near the right edge.
    MoveTo(QPoint(m_tool->width() - 2, 2));
    ASSERT_TRUE(ShowsWithin(3000));
    EXPECT_EQ(m_tip.PointerTip(), QPoint(m_tip.width() - CPPToolTip::kPointerOffset, 0));
    EXPECT_EQ(m_tip.geometry().topLeft() + m_tip.PointerTip(), m_tip.AnchorPoint());
    EXPECT_LE(m_tip.geometry().right(), screen.right());
    EXPECT_GE(m_tip.geometry().top(), screen.top());
    ExpectTheBalloonsShape();
}

// Without a compositing manager a transparent pixel of the window shows black, and the shape is
// cut on whole pixels of the program, two of the screen's at a scale of 2.
TEST_F(TooltipTest, EveryPixelOfTheShapeIsOpaqueAndNoneBesideIt)
{
    MoveTo(QPoint(50, 150));
    ASSERT_TRUE(ShowsWithin(3000));
    const QRegion shape = m_tip.mask();
    for (const int scale : {1, 2}) {
        QImage image(m_tip.size() * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        // Starts from alpha 0, so a pixel the tip does not paint counts as transparent.
        image.fill(Qt::transparent);
        m_tip.render(&image);
        int wrong = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const int alpha = qAlpha(image.pixel(x, y));
                // Dividing by the scale finds the mask's pixel: at 2, image columns 6 and 7 both
                // belong to column 3. Half-transparent pixels, as from a smoothed edge, are wrong
                // on both sides.
                wrong += shape.contains(QPoint(x / scale, y / scale)) ? alpha != 255 : alpha != 0;
            }
        }
        EXPECT_EQ(wrong, 0) << "at a scale of " << scale;
    }
}

// The pointer of the offscreen platform is moved for real here: the tip appearing under it gets
// an Enter, and leaving the window gives the tool a Leave.
TEST_F(TooltipTest, CrossingsEndItOnlyOnceThePointerHasMoved)
{
    // The tip stands above its anchor, its pointer 16 from the left edge. Moving the anchor 30
    // left and 30 down puts the resting cursor 46 pixels inside the left edge and 30 above the
    // pointer's end, so the card covers it.
    m_replyShift = QPoint(-30, 30);
    const QPoint rest = m_tool->mapToGlobal(QPoint(50, 150));
    QCursor::setPos(rest);
    ASSERT_TRUE(ShowsWithin(3000));
    ASSERT_TRUE(m_tip.geometry().contains(rest));
    // A window system that cannot let the pointer through the tip also tells the tool that the
    // pointer left it for the tip.
    QEvent leave(QEvent::Leave);
    // The cursor has not moved since the rest, so this Leave must not hide the tip or start
    // another request.
    QApplication::sendEvent(m_tool, &leave);
    QTest::qWait(300);
    EXPECT_TRUE(m_tip.IsShown());
    EXPECT_EQ(m_notifications.size(), 1u);

    // Now the cursor really leaves the window, and the tip has to go.
    QCursor::setPos(m_window.geometry().bottomRight() + QPoint(20, 20));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_tip.IsShown(); }, 1000));
}

}  // namespace

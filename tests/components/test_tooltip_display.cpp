// The rich tooltip on a real X server. The real pointer is moved with xdotool, so the window
// system's own crossing events come too, among them those of the tip appearing under the pointer.

#include "components/PPToolTip.h"
#include "tests/common/QtPrinting.h"

#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <optional>

namespace {

const QColor kToolColour(70, 130, 180);
const QPoint kRestOnTool(50, 100);

// Runs xdotool on the test's display.
void XDoTool(const QStringList& arguments)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    ASSERT_TRUE(xdotool.waitForFinished(5000)) << "xdotool: " << xdotool.errorString().toStdString();
    ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
}

// A window's opacity as the X server holds it, asked over a connection of its own: what Qt has
// not sent yet is not there. Nothing when the property is absent, which means opaque.
std::optional<quint32> ServerOpacity(WId window)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    std::optional<quint32> opacity;
    const char name[] = "_NET_WM_WINDOW_OPACITY";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (atom) {
        xcb_get_property_reply_t* property = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, xcb_window_t(window), atom->atom, XCB_ATOM_CARDINAL, 0, 1),
            nullptr);
        if (property && xcb_get_property_value_length(property) == 4)
            opacity = *static_cast<const quint32*>(xcb_get_property_value(property));
        free(property);
    }
    free(atom);
    xcb_disconnect(connection);
    return opacity;
}

// Counts the events of one kind that reach a widget.
class EventCount : public QObject {
public:
    EventCount(QWidget* widget, QEvent::Type type) : m_type(type) { widget->installEventFilter(this); }
    int Count() const { return m_nCount; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type)
            ++m_nCount;
        return false;
    }

private:
    QEvent::Type m_type;
    int m_nCount = 0;
};

class TooltipOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "this test needs an X server: run it under xvfb-run with QT_QPA_PLATFORM=xcb";
        MovePointer(QPoint(0, 0));
        m_window.setGeometry(200, 300, 400, 300);
        m_tool = new QWidget(&m_window);
        m_tool->setGeometry(20, 20, 300, 200);
        m_tool->setAutoFillBackground(true);
        QPalette palette = m_tool->palette();
        palette.setColor(QPalette::Window, kToolColour);
        m_tool->setPalette(palette);
        m_tool->setFocusPolicy(Qt::StrongFocus);
        m_window.show();
        m_window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
        m_tool->setFocus();

        ASSERT_TRUE(m_tip.Create(&m_window, true));
        m_tip.SetBehaviour(CPPToolTip::MultipleShow | CPPToolTip::NoHideTimer);
        m_tip.SetNotify(true);
        m_tip.AddTool(m_tool);
        m_tip.SetColorBk(Qt::white, QColor(240, 247, 255), QColor(192, 192, 208));
        QObject::connect(&m_tip, &CPPToolTip::DisplayNotification, [this](TooltipDisplayInfo* info) {
            info->text = QStringLiteral(
                "<td><center><h3>New file list</h3></center><br><hr color=green><br>Place "
                "over a file name for details.</td>");
            info->anchor += m_anchorShift;
        });
    }

    // xdotool speaks in the screen's own pixels.
    void MovePointer(const QPoint& global)
    {
        const QPoint native = global * QGuiApplication::primaryScreen()->devicePixelRatio();
        XDoTool({QStringLiteral("mousemove"), QString::number(native.x()), QString::number(native.y())});
    }

    // Rests the real pointer on the tool until the tip shows there. Qt merges the moves that
    // queue up and passes on none to where it last saw the pointer (in the test before): the
    // pointer comes from nearby, one move at a time.
    void RestOnTool()
    {
        EventCount moves(m_tool, QEvent::MouseMove);
        MovePointer(m_tool->mapToGlobal(kRestOnTool - QPoint(10, 10)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return moves.Count() > 0; }, 3000)) << "the tool saw no move";
        const QPoint rest = m_tool->mapToGlobal(kRestOnTool);
        MovePointer(rest);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return m_tip.IsShown() && m_tip.AnchorPoint() == rest + m_anchorShift; }, 3000))
            << "the tip did not show";
    }

    QWidget m_window;
    QWidget* m_tool = nullptr;
    CPPToolTip m_tip;
    QPoint m_anchorShift;  // from the pointer to where the tip's pointer touches
};

// What ends the tip, and where the balloon lies.
struct Ending {
    const char* name;
    QPoint anchorShift;
    bool balloonUnderPointer;
    QStringList xdotool;
    QEvent::Type reachesTool;  // the tool gets the user's action, not the tip
};

const Ending kEndings[] = {
    {"MoveOverTheBalloon", {-30, 30}, true, {"mousemove_relative", "4", "0"}, QEvent::MouseMove},
    {"ClickOnTheBalloon", {-30, 30}, true, {"click", "1"}, QEvent::MouseButtonPress},
    {"WheelOnTheBalloon", {-30, 30}, true, {"click", "4"}, QEvent::Wheel},
    {"KeyPress", {-30, 30}, true, {"key", "a"}, QEvent::KeyPress},
    {"LeaveTheWindow", {-30, 30}, true, {"mousemove_relative", "--", "-250", "0"}, QEvent::Leave},
    {"MoveBesideTheBalloon", {0, 150}, false, {"mousemove_relative", "4", "0"}, QEvent::MouseMove},
};

void PrintTo(const Ending& ending, std::ostream* out)
{
    *out << ending.name;
}

class TooltipEnding : public TooltipOnX, public ::testing::WithParamInterface<Ending> {};

TEST_P(TooltipEnding, StaysUntilTheUserActs)
{
    const Ending& ending = GetParam();
    m_anchorShift = ending.anchorShift;
    RestOnTool();
    EXPECT_EQ(m_tip.geometry().contains(QCursor::pos()), ending.balloonUnderPointer);
    QTest::qWait(300);
    ASSERT_TRUE(m_tip.IsShown()) << "the tip went by itself";
    EXPECT_EQ(m_tip.FadeLevel(), 100);

    EventCount reached(m_tool, ending.reachesTool);
    XDoTool(ending.xdotool);
    // On a loaded machine xdotool's event can take over a second to arrive.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_tip.IsShown(); }, 3000)) << "the tip stayed";
    EXPECT_TRUE(QTest::qWaitFor([&] { return reached.Count() > 0; }, 3000)) << "the tool did not get it";
}

INSTANTIATE_TEST_SUITE_P(Actions, TooltipEnding, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& each) { return std::string(each.param.name); });

TEST_F(TooltipOnX, ShownAgainItStaysAndLetsThePointerThrough)
{
    m_anchorShift = QPoint(-30, 30);
    RestOnTool();
    XDoTool({QStringLiteral("mousemove_relative"), QStringLiteral("4"), QStringLiteral("0")});
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_tip.IsShown(); }, 1000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_tip.IsShown(); }, 3000)) << "the tip did not show again";
    ASSERT_TRUE(m_tip.geometry().contains(QCursor::pos()));
    QTest::qWait(300);
    ASSERT_TRUE(m_tip.IsShown()) << "the tip went by itself";

    EventCount presses(m_tool, QEvent::MouseButtonPress);
    XDoTool({QStringLiteral("click"), QStringLiteral("1")});
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_tip.IsShown(); }, 1000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return presses.Count() > 0; }, 1000)) << "the tip took the click";
}

// Without a compositing manager a transparent pixel shows black: around the balloon the window
// must not be there at all.
TEST_F(TooltipOnX, AroundTheBalloonTheScreenShowsWhatLiesBeneath)
{
    m_anchorShift = QPoint(-30, 30);
    RestOnTool();
    const QRect tip = m_tip.geometry();
    ASSERT_TRUE(QRect(m_tool->mapToGlobal(QPoint(0, 0)), m_tool->size()).contains(tip));
    // The grab is in the screen's own pixels.
    QImage screen;
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    const QPoint inBalloon = QPoint(tip.width() / 2, CPPToolTip::kMargin / 2) * ratio;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            screen =
                QGuiApplication::primaryScreen()->grabWindow(0, tip.x(), tip.y(), tip.width(), tip.height()).toImage();
            return screen.pixelColor(inBalloon) != kToolColour;
        },
        2000))
        << "the balloon was not drawn";
    EXPECT_NE(screen.pixelColor(inBalloon), QColor(Qt::black));
    const int right = screen.width() - 1;
    const int bottom = screen.height() - 1;
    for (const QPoint& corner : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)}) {
        SCOPED_TRACE(testing::Message() << "corner " << corner.x() << "," << corner.y());
        EXPECT_EQ(screen.pixelColor(corner), kToolColour);
    }
}

// The card at a transparency, on a desktop with or without a compositing manager.
struct Look {
    const char* name;
    bool compositor;
    int transparency;
};

void PrintTo(const Look& look, std::ostream* out)
{
    *out << look.name;
}

class TooltipLook : public TooltipOnX, public ::testing::WithParamInterface<Look> {
protected:
    void SetUp() override
    {
        if (GetParam().compositor) {
            m_compositor.start(QStringLiteral("xcompmgr"), {});
            ASSERT_TRUE(m_compositor.waitForStarted(5000)) << "xcompmgr: " << m_compositor.errorString().toStdString();
            // It takes the screen over before the window shows.
            QTest::qWait(500);
            ASSERT_EQ(m_compositor.state(), QProcess::Running) << m_compositor.readAllStandardError().toStdString();
        }
        TooltipOnX::SetUp();
    }
    void TearDown() override
    {
        m_compositor.kill();
        m_compositor.waitForFinished(5000);
    }

    QProcess m_compositor;
};

class TooltipShown : public TooltipLook {};
class TooltipNone : public TooltipLook {};

// Qt rounds the fraction its own way.
bool CloseTo(quint32 opacity, quint32 expected)
{
    return (opacity > expected ? opacity - expected : expected - opacity) <= 0x100;
}

TEST_P(TooltipShown, TheCardsBodyIsOpaqueWhateverItsTransparencyAndStays)
{
    const Look& look = GetParam();
    m_tip.SetTransparency(look.transparency);
    m_anchorShift = QPoint(-30, 30);
    RestOnTool();
    // The program idles in its event loop, as a user's does, while the card fades in.
    QEventLoop idle;
    QTimer::singleShot(1000, &idle, &QEventLoop::quit);
    idle.exec();
    ASSERT_EQ(m_tip.FadeLevel(), 100) << "the fade did not end";
    // Read with nothing else sent meanwhile: each opacity change goes to the server as it is made.
    // The window is opaque: its transparency is the edge's, which the tip draws itself.
    const quint32 expected = 0xFFFFFFFFu;
    std::optional<quint32> opacity;
    for (int i = 0; i < 50 && !CloseTo(opacity.value_or(0xFFFFFFFFu), expected); ++i) {
        QThread::msleep(20);
        opacity = ServerOpacity(m_tip.winId());
    }
    EXPECT_TRUE(CloseTo(opacity.value_or(0xFFFFFFFFu), expected))
        << opacity.value_or(0xFFFFFFFFu) << " for " << expected;

    // It stays, and it is on the screen: the balloon's middle is the card's own colour, nothing
    // of the tool beneath it shows through, composited or not.
    QTest::qWait(1000);
    ASSERT_TRUE(m_tip.IsShown()) << "the tip went by itself";
    const QRect tip = m_tip.geometry();
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    const QImage screen =
        QGuiApplication::primaryScreen()->grabWindow(0, tip.x(), tip.y(), tip.width(), tip.height()).toImage();
    const QImage own = m_tip.grab().toImage();
    const QPoint middle = QPoint(tip.width() / 2, CPPToolTip::kMargin / 2 + CPPToolTip::kEdge) * ratio;
    const QColor shown = screen.pixelColor(middle);
    const QColor drawn = own.pixelColor(middle);
    EXPECT_NE(shown, kToolColour);
    EXPECT_LE(std::abs(shown.red() - drawn.red()) + std::abs(shown.green() - drawn.green())
                  + std::abs(shown.blue() - drawn.blue()),
              6)
        << "shown " << shown.name().toStdString() << ", drawn " << drawn.name().toStdString();
    EXPECT_EQ(drawn.alpha(), 255);
}

TEST_P(TooltipNone, FullyTransparentShowsNoCard)
{
    int asked = 0;
    QObject::connect(&m_tip, &CPPToolTip::DisplayNotification, [&](TooltipDisplayInfo*) { ++asked; });
    m_tip.SetTransparency(GetParam().transparency);
    EventCount moves(m_tool, QEvent::MouseMove);
    MovePointer(m_tool->mapToGlobal(kRestOnTool - QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return moves.Count() > 0; }, 3000)) << "the tool saw no move";
    MovePointer(m_tool->mapToGlobal(kRestOnTool));
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked > 0; }, 3000)) << "the rest was not seen";
    QTest::qWait(300);
    EXPECT_FALSE(m_tip.IsShown());
}

const Look kShownLooks[] = {
    {"Opaque", false, 0},
    {"Half", false, 50},
    {"OpaqueComposited", true, 0},
    {"HalfComposited", true, 50},
};
const Look kNoneLooks[] = {
    {"None", false, 100},
    {"NoneComposited", true, 100},
};

INSTANTIATE_TEST_SUITE_P(Transparencies, TooltipShown, ::testing::ValuesIn(kShownLooks),
                         [](const ::testing::TestParamInfo<Look>& each) { return std::string(each.param.name); });
INSTANTIATE_TEST_SUITE_P(Transparencies, TooltipNone, ::testing::ValuesIn(kNoneLooks),
                         [](const ::testing::TestParamInfo<Look>& each) { return std::string(each.param.name); });

}  // namespace

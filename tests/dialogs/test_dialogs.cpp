/*
 * Exercises the settings dialog and the About box through mouse, keyboard and wheel events, then
 * checks what they show, report, draw and store. The settings tests run against a temporary store:
 * they plant or read raw values, open a dialog, act on it and compare its getters, its controls
 * and the store. The About tests build a box whose links record the URLs they are asked to open,
 * and need the pointer parked away from the windows beforehand. The last test measures both
 * dialogs' controls against their texts. Checks that depend on keyboard focus first wait for the
 * window to become active.
 */
#include "components/Contrast.h"
#include "components/DialogUnits.h"
#include "components/SideBanner.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/SettingsDlg.h"
#include "dialogs/UrlLabel.h"
#include "settings/SettingsStore.h"
#include "tests/common/MessageRecorder.h"
#include "tests/common/QtPrinting.h"
#include "tests/common/ShownText.h"
#include "tests/common/TemporaryStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace {

// Tests read and write this key directly, so they check what the store itself holds and not only
// what a second dialog reports.
const QString kStoredKey = QStringLiteral("Settings/ToolTipOpaque");
const QString kWebAddress = QStringLiteral("https://www.velmora.example/");
const QString kMailUrl = QStringLiteral("mailto:support@velmora.example");
// In pixels, unlike the layout rectangles in dialog units. It is therefore added after a rectangle
// has been converted, never before.
constexpr int kBannerThickness = 50;

// findChild takes the first QSlider it meets at any depth, so the helper fits a dialog with
// exactly one. It hands out a mutable slider even from a const dialog, which lets the tests act on
// it.
QSlider& SliderOf(const QWidget& dialog)
{
    return *dialog.findChild<QSlider*>();
}

QLineEdit& NumberBoxOf(const QWidget& dialog)
{
    return *dialog.findChild<QLineEdit*>();
}

// Compares what ShownText makes of each label, not the raw button text, so callers pass the plain
// word such as "OK". The result is null when no button matches.
QPushButton* ButtonOf(const QWidget& dialog, const QString& text)
{
    const auto buttons = dialog.findChildren<QPushButton*>();
    const auto found =
        std::find_if(buttons.cbegin(), buttons.cend(), [&](auto* b) { return ShownText(b->text()) == text; });
    return found == buttons.cend() ? nullptr : *found;
}

// Replaces the box's text as a user does: everything selected and deleted, then typed.
void TypeNumber(QLineEdit& box, const QString& keys)
{
    // The box passes through every stage on the way: for "150" it holds nothing, then "1", "15"
    // and "150". With empty keys the deletion is all that happens, which is how a case empties the
    // box.
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_Delete);
    QTest::keyClicks(&box, keys);
}

// Asks the style where the handle lies, in the slider's own coordinates. The option is filled by
// hand because QSlider's own way of filling it is protected. The answer holds only for the current
// position, so it must be asked for again after a move.
QRect HandleRect(const QSlider& slider)
{
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = slider.sliderPosition();
    option.sliderValue = slider.value();
    option.tickPosition = slider.tickPosition();
    option.tickInterval = slider.tickInterval();
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    return slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider);
}

// Looks for an exact match in a picture of the widget. One fully covered pixel is enough, while
// the blended pixels at the edges of smoothed text do not count. The conversion to RGB32 leaves
// every pixel opaque, so an opaque colour can compare equal.
bool DrawsColour(QWidget& widget, const QColor& colour)
{
    const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour)
                return true;
        }
    }
    return false;
}

// The tests count on starting with nothing stored: the first one expects the default 15 before it
// writes anything, and the metadata test expects the choice to be on.
class SettingsDlgTest : public TemporaryStore {};

TEST_F(SettingsDlgTest, OpensWithTheStoredValue)
{
    struct Case {
        const char* name;
        // An invalid QVariant means that the row writes nothing, which differs from storing 0.
        QVariant stored;
        int value;
        int slider;
    };
    // Nothing stored comes first: the store is shared by the rows.
    const Case cases[] = {
        {"nothing stored", QVariant(), 15, 15},
        {"0", 0, 0, 0},
        {"40", 40, 40, 40},
        {"above the range", 150, 150, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored.isValid())
            SetRawValue(kStoredKey, c.stored);
        CSettingsDlg dialog;
        // The number is kept as stored even beyond the slider's end: 150 gives 150 here and in the
        // box, while the slider stops at its maximum of 100.
        EXPECT_EQ(dialog.Transparency(), c.value);
        EXPECT_EQ(NumberBoxOf(dialog).text(), QString::number(c.value));
        EXPECT_EQ(SliderOf(dialog).value(), c.slider);
    }
}

TEST_F(SettingsDlgTest, SliderAndNumberBoxAsLaidOut)
{
    CSettingsDlg dialog;
    dialog.show();
    dialog.activateWindow();
    // No widget has the application's focus until the window is active, so the focus check further
    // down would fail without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Settings"));
    EXPECT_EQ(dialog.size(), DialogUnitRect(dialog, 0, 0, 186, 95).size());
    const QSlider& slider = SliderOf(dialog);
    EXPECT_EQ(slider.orientation(), Qt::Horizontal);
    EXPECT_EQ(slider.minimum(), 0);
    EXPECT_EQ(slider.maximum(), 100);
    EXPECT_EQ(slider.tickPosition(), QSlider::TicksBothSides);
    EXPECT_EQ(slider.tickInterval(), 10);
    EXPECT_EQ(slider.geometry(), DialogUnitRect(dialog, 30, 22, 111, 28));
    // The box at the slider's right end, centred on it, in its template size.
    const QLineEdit& box = NumberBoxOf(dialog);
    // QRect::right() is the last column inside the rectangle. A slider at x 10 and 100 wide has
    // right() 109, so a box touching it starts at 110.
    EXPECT_EQ(box.x(), slider.geometry().right() + 1);
    // Centres are whole pixels, so an odd and an even height can put them one apart even when the
    // controls are aligned.
    EXPECT_LE(std::abs(box.geometry().center().y() - slider.geometry().center().y()), 1);
    EXPECT_EQ(box.size(), DialogUnitRect(dialog, 0, 0, 20, 13).size());
    // The first control in the tab order has the focus; OK answers Enter.
    EXPECT_EQ(QApplication::focusWidget(), &slider);
    EXPECT_TRUE(ButtonOf(dialog, QStringLiteral("OK"))->isDefault());
    // The metadata choice below the frame, the buttons below it.
    const auto* keep = dialog.findChild<QCheckBox*>();
    ASSERT_NE(keep, nullptr);
    EXPECT_EQ(keep->text(), QStringLiteral("&Keep the recordings' metadata"));
    EXPECT_EQ(keep->geometry(), DialogUnitRect(dialog, 9, 58, 170, 10));
    EXPECT_EQ(ButtonOf(dialog, QStringLiteral("OK"))->geometry(), DialogUnitRect(dialog, 35, 74, 50, 14));
}

TEST_F(SettingsDlgTest, KeepingTheMetadataIsOnUntilTheUserTurnsItOffWithOk)
{
    EXPECT_TRUE(ReadKeepMetadata());
    // Cancel has to come first. It leaves the stored choice on, so the second round again opens
    // checked; after the OK round the store holds false and the isChecked() test would fail.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        CSettingsDlg dialog;
        dialog.show();
        auto* keep = dialog.findChild<QCheckBox*>();
        ASSERT_NE(keep, nullptr);
        EXPECT_TRUE(keep->isChecked());
        // A check box answers clicks on its indicator and label, not on blank space to their
        // right. The click therefore aims near the left edge instead of at the middle of the
        // control.
        QTest::mouseClick(keep, Qt::LeftButton, {}, QPoint(4, keep->height() / 2));
        // The dialog reports the new state at once, before either button is pressed; only the
        // store waits for OK.
        EXPECT_FALSE(dialog.KeepsMetadata());
        QTest::mouseClick(ButtonOf(dialog, ok ? QStringLiteral("OK") : QStringLiteral("Cancel")), Qt::LeftButton);
        EXPECT_EQ(ReadKeepMetadata(), !ok);
    }
    CSettingsDlg next;
    EXPECT_FALSE(next.KeepsMetadata());
}

TEST_F(SettingsDlgTest, EveryMoveOfTheSliderReachesTheBoxAndOkStoresIt)
{
    struct Gesture {
        const char* name;
        std::function<void(QSlider&)> act;
    };
    const Gesture gestures[] = {
        {"handle dragged, not yet let go",
         [](QSlider& s) {
             // The button is pressed and not released, so the checks afterwards show that the
             // value follows during the drag and not just at its end.
             QTest::mousePress(&s, Qt::LeftButton, {}, HandleRect(s).center());
             QTest::mouseMove(&s, QPoint(s.width() * 3 / 4, HandleRect(s).center().y()));
         }},
        {"groove clicked right of the handle",
         [](QSlider& s) { QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(s.width() - 3, s.height() / 2)); }},
        {"right arrow key five times",
         [](QSlider& s) {
             for (int i = 0; i < 5; ++i)
                 QTest::keyClick(&s, Qt::Key_Right);
         }},
        {"End key", [](QSlider& s) { QTest::keyClick(&s, Qt::Key_End); }},
        {"wheel turned",
         [](QSlider& s) {
             const QPointF at = s.rect().center();
             // An angle delta of 120 is one notch of an ordinary wheel. The pixel delta stays
             // empty, as it does for a mouse without fine scrolling.
             QWheelEvent wheel(at, s.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                               Qt::NoScrollPhase, false);
             QApplication::sendEvent(&s, &wheel);
         }},
    };
    for (const Gesture& gesture : gestures) {
        SCOPED_TRACE(gesture.name);
        // Each round ends with OK and so overwrites the stored value. Without this reset the round
        // after the End key would open at 100, and the check against 40 would pass although
        // nothing had moved.
        SetRawValue(kStoredKey, 40);
        CSettingsDlg dialog;
        dialog.show();
        QSlider& slider = SliderOf(dialog);
        gesture.act(slider);
        // If the gesture moved nothing, the slider, the box and the store would still agree at 40
        // and prove nothing, so the test stops here.
        ASSERT_NE(slider.value(), 40);
        EXPECT_EQ(dialog.Transparency(), slider.value());
        EXPECT_EQ(NumberBoxOf(dialog).text(), QString::number(slider.value()));
        QTest::mouseClick(ButtonOf(dialog, QStringLiteral("OK")), Qt::LeftButton);
        EXPECT_EQ(RawValue(kStoredKey).toInt(), slider.value());
    }
}

TEST_F(SettingsDlgTest, NumberBoxSetsTheValueOnEveryChange)
{
    struct Case {
        const char* name;
        QString text;
        bool typed;  // else set as a whole, as no keyboard can
        QString shown;
        int value;
        int slider;
    };
    // Typed letters are refused one by one, so "4x2" leaves "42". Text set as a whole stays as it
    // is and its leading digits count: "12ab" is 12, "ab" is 0, and a number too large for an int
    // becomes the largest int. In every row the slider is held at 100 or below.
    const Case cases[] = {
        {"0 typed", QStringLiteral("0"), true, QStringLiteral("0"), 0, 0},
        {"150 typed", QStringLiteral("150"), true, QStringLiteral("150"), 150, 100},
        {"300 typed", QStringLiteral("300"), true, QStringLiteral("300"), 300, 100},
        {"emptied", QString(), true, QString(), 0, 0},
        {"a letter among digits", QStringLiteral("4x2"), true, QStringLiteral("42"), 42, 42},
        {"digits then letters", QStringLiteral("12ab"), false, QStringLiteral("12ab"), 12, 12},
        {"no digits", QStringLiteral("ab"), false, QStringLiteral("ab"), 0, 0},
        {"more digits than a number holds", QStringLiteral("99999999999"), false, QStringLiteral("99999999999"),
         std::numeric_limits<int>::max(), 100},
    };
    // Once is enough, since no dialog in this test is accepted. 40 is none of the expected values,
    // so a change that failed to reach the dialog would show.
    SetRawValue(kStoredKey, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSettingsDlg dialog;
        QLineEdit& box = NumberBoxOf(dialog);
        if (c.typed)
            TypeNumber(box, c.text);
        else
            box.setText(c.text);
        EXPECT_EQ(box.text(), c.shown);
        EXPECT_EQ(dialog.Transparency(), c.value);
        EXPECT_EQ(SliderOf(dialog).value(), c.slider);
    }
}

TEST_F(SettingsDlgTest, OnlyOkStoresButTheValueIsTakenEitherWay)
{
    struct Closing {
        const char* name;
        std::function<void(CSettingsDlg&)> close;
        bool stores;
    };
    const Closing closings[] = {
        {"Cancel clicked",
         [](CSettingsDlg& d) { QTest::mouseClick(ButtonOf(d, QStringLiteral("Cancel")), Qt::LeftButton); }, false},
        {"OK clicked", [](CSettingsDlg& d) { QTest::mouseClick(ButtonOf(d, QStringLiteral("OK")), Qt::LeftButton); },
         true},
        {"Escape", [](CSettingsDlg& d) { QTest::keyClick(&NumberBoxOf(d), Qt::Key_Escape); }, false},
        {"Enter in the number box", [](CSettingsDlg& d) { QTest::keyClick(&NumberBoxOf(d), Qt::Key_Return); }, true},
        {"close box", [](CSettingsDlg& d) { d.close(); }, false},
    };
    // What the store should hold, empty until the first OK. The rounds type 41 to 45: after Cancel
    // nothing is stored and a new dialog shows the default, OK stores 42, Escape leaves it at 42,
    // Enter stores 44, and the close box leaves it at 44.
    std::optional<int> stored;
    int typed = 40;
    for (const Closing& closing : closings) {
        SCOPED_TRACE(closing.name);
        // A fresh number for each round, so that a value left over from an earlier one cannot pass
        // for this one.
        ++typed;
        CSettingsDlg dialog;
        // Answered from inside the dialog's own loop, as the main window runs it.
        QTimer::singleShot(0, &dialog, [&] {
            // Runs only once exec() has started its event loop. As exec() blocks until the dialog
            // closes, the typing and the closing must be queued before that call.
            TypeNumber(NumberBoxOf(dialog), QString::number(typed));
            closing.close(dialog);
        });
        EXPECT_EQ(dialog.exec(), closing.stores ? QDialog::Accepted : QDialog::Rejected);
        // The typed number is reported even after a cancel, so a caller has to look at the result
        // of exec() to know whether it was confirmed.
        EXPECT_EQ(dialog.Transparency(), typed);
        if (closing.stores)
            stored = typed;
        // A cancelled dialog must not create the key at all, not even with the default in it.
        EXPECT_EQ(RawContains(kStoredKey), stored.has_value());
        EXPECT_EQ(CSettingsDlg().Transparency(), stored.value_or(kDefaultToolTipOpaque));
    }
}

TEST_F(SettingsDlgTest, OkStoresTheNumberAsTypedForTheNextOpening)
{
    // 100 is the slider's end and 150 and 300 lie past it. Holding the slider at 100 must not feed
    // back into the box, or OK would store 100 for both.
    for (const int typed : {0, 100, 150, 300}) {
        SCOPED_TRACE(typed);
        CSettingsDlg dialog;
        dialog.show();
        TypeNumber(NumberBoxOf(dialog), QString::number(typed));
        QTest::mouseClick(ButtonOf(dialog, QStringLiteral("OK")), Qt::LeftButton);
        EXPECT_EQ(RawValue(kStoredKey).toInt(), typed);

        CSettingsDlg next;
        EXPECT_EQ(NumberBoxOf(next).text(), QString::number(typed));
        EXPECT_EQ(SliderOf(next).value(), std::min(typed, 100));
    }
}

// An About box whose links open nothing for real: they record what they are given and
// answer as the test says; beeps are counted.
struct AboutBox {
    AboutBox()
    {
        for (CUrlLabel* link : dialog.findChildren<CUrlLabel*>()) {
            // Installed before the dialog is shown, so no click can reach the real opener. The
            // answer is read from opens at the time of the click, so a test may change it after
            // building the box.
            link->SetUrlOpener([this](const QUrl& url) {
                opened << url;
                return opens;
            });
            link->SetBeep([this] { ++beeps; });
        }
        dialog.show();
        dialog.activateWindow();
    }
    // The links' callbacks hold this object's address, so a copy's links would report to the
    // original. Deleting the copy also rules out a move.
    AboutBox(const AboutBox&) = delete;
    AboutBox& operator=(const AboutBox&) = delete;

    // Finds a link by the URL it carries and not by its visible text, which differs from it.
    CUrlLabel& Link(const QString& url)
    {
        const auto links = dialog.findChildren<CUrlLabel*>();
        const auto found =
            std::find_if(links.cbegin(), links.cend(), [&](const CUrlLabel* l) { return l->LinkUrl() == url; });
        EXPECT_NE(found, links.cend()) << url.toStdString();
        return **found;
    }

    CAboutDlg dialog;
    bool opens = true;
    QList<QUrl> opened;
    int beeps = 0;
};

// Away from every window, so that no test starts with the pointer over a link.
void ParkPointer()
{
    QCursor::setPos(QPoint(5000, 5000));
    // Delivers whatever events the move caused now, so they do not arrive in the middle of the
    // next step.
    QApplication::processEvents();
}

void Click(CUrlLabel& link)
{
    QTest::mouseClick(&link, Qt::LeftButton, {}, link.rect().center());
}

class AboutDlgTest : public ::testing::Test {
protected:
    // Runs once before each test. A test that opens several boxes in a loop and moves the pointer
    // has to park it again itself.
    void SetUp() override { ParkPointer(); }
};

TEST_F(AboutDlgTest, BannerAcrossTheTopWithTheVersion)
{
    AboutBox box;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box.dialog));
    const auto* banner = box.dialog.findChild<KCSideBanner*>();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(box.dialog.windowTitle(), QStringLiteral("About Braidwell"));
    // The two leading spaces are part of the title the banner must hold.
    EXPECT_EQ(banner->Title(), QStringLiteral("  Braidwell Version ") + QStringLiteral(BRAIDWELL_VERSION));
    EXPECT_EQ(banner->geometry(), QRect(0, 0, box.dialog.width(), kBannerThickness));
    // The application icon, drawn for the screen's scale.
    EXPECT_FALSE(banner->Icon().isNull());
    EXPECT_EQ(banner->Icon().devicePixelRatio(), box.dialog.devicePixelRatioF());
    // The template below it, every control moved down by the banner.
    EXPECT_EQ(box.dialog.size(), DialogUnitRect(box.dialog, 0, 0, 235, 81).size() + QSize(0, kBannerThickness));
    QPushButton* ok = ButtonOf(box.dialog, QStringLiteral("OK"));
    // Only the position shifts by the banner's 50 pixels; the size stays that of the template.
    EXPECT_EQ(ok->geometry(), DialogUnitRect(box.dialog, 180, 7, 50, 16).translated(0, kBannerThickness));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(QApplication::focusWidget(), ok);
}

TEST_F(AboutDlgTest, LinksFitTheirTextAndShowTheirUrl)
{
    struct Case {
        QString url;
        QString text;
        // The template's place in dialog units, before the banner moves it down and the label is
        // fitted to its text.
        QRect units;
    };
    const Case cases[] = {
        {kWebAddress, QStringLiteral("Velmora Software"), QRect(21, 9, 115, 8)},
        {kMailUrl, QStringLiteral("Email: support@velmora.example"), QRect(21, 33, 85, 8)},
    };
    AboutBox box;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        CUrlLabel& link = box.Link(c.url);
        EXPECT_EQ(link.text(), c.text);
        EXPECT_EQ(link.toolTip(), c.url);
        EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
        // Fitted to its text where the template put it: the text's left edge and middle kept.
        const int textWidth = link.fontMetrics().horizontalAdvance(c.text);
        // Together with the next check this allows the text's own width or one pixel more, so the
        // clickable area does not run on into blank space.
        EXPECT_GE(link.contentsRect().width(), textWidth);
        EXPECT_LE(link.contentsRect().width(), textWidth + 1);
        const QRect place = DialogUnitRect(box.dialog, c.units.x(), c.units.y(), c.units.width(), c.units.height())
                                .translated(0, kBannerThickness);
        // Margins lie outside the text, so the label itself starts that much further left while
        // the text keeps the template's left edge.
        EXPECT_EQ(link.x() + link.contentsMargins().left(), place.x());
        EXPECT_LE(std::abs(link.geometry().center().y() - place.center().y()), 1);
    }
}

TEST_F(AboutDlgTest, LinkColoursFollowItsState)
{
    struct Case {
        const char* name;
        std::function<void(CUrlLabel&)> act;
        // The getter is stored instead of a colour, because the colour depends on the palette and
        // is known only once the link exists.
        QColor (CUrlLabel::*colour)() const;
        bool underlined;
    };
    // A click by itself does not count as hovering: the opened link takes the visited colour
    // without an underline. Once the pointer moves on it, the hover colour wins over the visited
    // one.
    const Case cases[] = {
        {"not yet visited", [](CUrlLabel&) {}, &CUrlLabel::LinkColour, false},
        {"pointer over it", [](CUrlLabel& l) { QTest::mouseMove(&l, l.rect().center()); }, &CUrlLabel::HoverColour,
         true},
        {"opened", [](CUrlLabel& l) { Click(l); }, &CUrlLabel::VisitedColour, false},
        {"opened, then the pointer moves on it",
         [](CUrlLabel& l) {
             Click(l);
             QTest::mouseMove(&l, l.rect().center() + QPoint(1, 0));
         },
         &CUrlLabel::HoverColour, true},
    };
    // On the default light palette and on a dark one with the default link colours, which
    // would be unreadable there as they are.
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Link, QColor(0, 0, 238));
    dark.setColor(QPalette::LinkVisited, QColor(85, 26, 139));
    for (const QPalette& palette : {QPalette(), dark}) {
        SCOPED_TRACE(palette.color(QPalette::Window).name().toStdString());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The previous case may have left the pointer where the new box's link will appear,
            // which would start this one as hovered.
            ParkPointer();
            // The desktop's palette, there before the box and for as long as it lives.
            struct DesktopPalette {
                // Member initialisers run before the constructor's body, so this saves the old
                // palette before the new one is set.
                QPalette before = QApplication::palette();
                explicit DesktopPalette(const QPalette& palette) { QApplication::setPalette(palette); }
                ~DesktopPalette() { QApplication::setPalette(before); }
            } desktop(palette);
            AboutBox box;
            ASSERT_TRUE(QTest::qWaitForWindowActive(&box.dialog));
            CUrlLabel& link = box.Link(kWebAddress);
            c.act(link);
            EXPECT_EQ(link.font().underline(), c.underlined);
            const QColor background = link.palette().color(link.backgroundRole());
            const QColor all[] = {link.LinkColour(), link.VisitedColour(), link.HoverColour()};
            for (const QColor& colour : all) {
                EXPECT_GE(ContrastRatio(colour, background), 4.5) << colour.name().toStdString();
                // Works in both directions: the colour of the current state must appear in the
                // picture and the other two must not. Comparing by value also copes with two
                // states that share a colour.
                EXPECT_EQ(DrawsColour(link, colour), colour == (link.*c.colour)()) << colour.name().toStdString();
            }
        }
    }
}

TEST_F(AboutDlgTest, UnderlineGoesOnceThePointerHasLeft)
{
    AboutBox box;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box.dialog));
    CUrlLabel& link = box.Link(kMailUrl);
    QTest::mouseMove(&link, link.rect().center());
    ASSERT_TRUE(link.IsHovered());
    ASSERT_TRUE(link.font().underline());

    // While the pointer stays, the checks find it there.
    QTest::qWait(350);
    EXPECT_TRUE(link.font().underline());

    // Straight out of the window: the link gets no event, a check finds the pointer gone.
    ParkPointer();
    // Returns as soon as the underline is gone and gives up after two seconds, so the test does
    // not depend on the exact moment of the check.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !link.font().underline(); }, 2000));
    EXPECT_FALSE(link.IsHovered());
    // The link was never opened, so it must go back to the unvisited colour, and the repaint must
    // really have happened.
    EXPECT_TRUE(DrawsColour(link, link.LinkColour()));
}

TEST_F(AboutDlgTest, FailingLinkBeepsAndSaysSo)
{
    for (const QString& url : {kWebAddress, kMailUrl}) {
        SCOPED_TRACE(url.toStdString());
        MessageRecorder recorder;
        AboutBox box;
        box.opens = false;
        CUrlLabel& link = box.Link(url);
        Click(link);
        // The opener is still asked exactly once; its refusal is what leads to the message and the
        // beep.
        EXPECT_EQ(box.opened, QList<QUrl>{QUrl(url)});
        EXPECT_EQ(recorder.messages,
                  QStringList{QStringLiteral("Unable to open hyperlink:\n\nThere is no application associated\n"
                                             "with the given filename extension.")});
        EXPECT_EQ(box.beeps, 1);
        EXPECT_FALSE(link.IsVisited());
        EXPECT_TRUE(box.dialog.isVisible());
    }
}

TEST_F(AboutDlgTest, OpenedLinkSaysNothingAndIsVisitedForTheLifeOfTheBox)
{
    struct Way {
        const char* name;
        std::function<void(CUrlLabel&)> open;
    };
    const Way ways[] = {
        {"clicked", [](CUrlLabel& l) { Click(l); }},
        {"Space after tabbing to it",
         [](CUrlLabel& l) {
             // Each Tab goes to whichever widget has the focus at that moment. The limit of four
             // keeps the loop from running forever if the link cannot be reached.
             for (int tabs = 0; tabs < 4 && QApplication::focusWidget() != &l; ++tabs)
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
             // A failed ASSERT leaves only this lambda, so Space is not sent, but the checks in
             // the loop below still run.
             ASSERT_EQ(QApplication::focusWidget(), &l);
             QTest::keyClick(&l, Qt::Key_Space);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        MessageRecorder recorder;
        {
            // This box is destroyed at the end of the inner block, before the next one is built,
            // so the last check shows that the visited mark is not carried over to a new box.
            AboutBox box;
            ASSERT_TRUE(QTest::qWaitForWindowActive(&box.dialog));
            way.open(box.Link(kMailUrl));
            EXPECT_EQ(box.opened, QList<QUrl>{QUrl(kMailUrl)});
            EXPECT_TRUE(box.Link(kMailUrl).IsVisited());
            EXPECT_FALSE(box.Link(kWebAddress).IsVisited());
            EXPECT_TRUE(box.dialog.isVisible());
            EXPECT_EQ(box.beeps, 0);
        }
        EXPECT_TRUE(recorder.messages.isEmpty());
        AboutBox next;
        EXPECT_FALSE(next.Link(kMailUrl).IsVisited());
    }
}

// The settings dialog reads the store as it opens, so this test needs a temporary one too.
class DialogLayoutTest : public TemporaryStore {};

// Both dialogs, at the scale the test runs at: every text within its control, every
// control within its dialog.
TEST_F(DialogLayoutTest, EveryTextFitsItsControl)
{
    // Each maker builds its dialog only when its round comes, so just one exists at a time.
    const std::function<std::unique_ptr<QDialog>()> makers[] = {
        [] { return std::make_unique<CSettingsDlg>(); },
        [] { return std::make_unique<CAboutDlg>(); },
    };
    for (const auto& make : makers) {
        const std::unique_ptr<QDialog> dialog = make();
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        dialog->show();
        // A control's geometry is in its parent's coordinates, so only direct children can be
        // compared with the dialog's own rectangle.
        for (const QWidget* control : dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            EXPECT_TRUE(dialog->rect().contains(control->geometry())) << control->metaObject()->className();
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            SCOPED_TRACE(label->text().toStdString());
            const QFontMetrics metrics = label->fontMetrics();
            EXPECT_LE(metrics.horizontalAdvance(label->text()), label->contentsRect().width());
            EXPECT_LE(metrics.height(), label->contentsRect().height());
        }
        // Eight pixels are kept back for the button's edges: a button 80 wide needs a text
        // narrower than 72.
        for (const QPushButton* button : dialog->findChildren<QPushButton*>())
            EXPECT_LT(button->fontMetrics().horizontalAdvance(button->text()), button->width() - 8);
        // The size hint counts the indicator and its gap as well as the text, so measuring the
        // text alone would pass a box that is too narrow.
        for (const QCheckBox* box : dialog->findChildren<QCheckBox*>())
            EXPECT_LE(box->sizeHint().width(), box->width()) << box->text().toStdString();
    }
}

}  // namespace

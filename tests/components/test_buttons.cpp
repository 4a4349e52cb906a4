#include "components/ButtonTheme.h"
#include "components/HoverBitmapButton.h"
#include "tests/common/QtPrinting.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fusion, except that a pressed button's label moves a pixel right and down, as some
// styles do.
class ShiftingStyle : public QProxyStyle {
public:
    ShiftingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_ButtonShiftHorizontal || metric == PM_ButtonShiftVertical)
            return 1;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// Runs a test under the given application style, and restores Fusion afterwards.
class StyleScope {
public:
    explicit StyleScope(QStyle* style) { QApplication::setStyle(style); }
    ~StyleScope() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }
};

// What each picture button does, as the window names it for screen readers.
QString AccessibleName(const QString& stem)
{
    static const std::pair<const char*, const char*> names[] = {
        {"OPEN1", QT_TRANSLATE_NOOP("CMainDlg", "Add source files")},
        {"OPEN2", QT_TRANSLATE_NOOP("CMainDlg", "Choose the destination folder")},
        {"CLEARALL", QT_TRANSLATE_NOOP("CMainDlg", "Clear all")},
        {"MODE", QT_TRANSLATE_NOOP("CMainDlg", "Settings")},
    };
    for (const auto& [button, name] : names) {
        if (stem == QLatin1String(button))
            return QCoreApplication::translate("CMainDlg", name);
    }
    return {};
}

// The pointer over a widget, or gone from it, as the application tells a widget.
void Hover(QWidget* widget, bool inside)
{
    widget->setAttribute(Qt::WA_UnderMouse, inside);
    if (inside) {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(widget, &leave);
    }
}

class ButtonTest : public ::testing::Test {
protected:
    // The pointer rests outside the window: only the tests hover the buttons.
    void SetUp() override
    {
        m_window.setGeometry(100, 100, 200, 100);
        QCursor::setPos(10, 10);
    }

    CHoverBitmapButton* Button(const char* text, bool xpLook)
    {
        return Button(text, QStyleFactory::create(QString::fromLatin1(xpLook ? "Fusion" : "Windows")));
    }

    CHoverBitmapButton* Button(const char* text, QStyle* style)
    {
        m_style.reset();
        m_style = std::make_unique<StyleScope>(style);
        m_theme = CButtonTheme();
        m_theme.OpenButtonTheme(&m_window);
        const QString stem = QString::fromLatin1(text);
        auto* button = new CHoverBitmapButton(stem, AccessibleName(stem), &m_window);
        button->AttachToControl(&m_theme);
        m_window.show();
        button->show();
        return button;
    }

    void Activate()
    {
        m_window.show();
        m_window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    }

    std::unique_ptr<StyleScope> m_style;
    QWidget m_window;
    CButtonTheme m_theme;
};

TEST_F(ButtonTest, TheLookFollowsWhetherTheStyleThemesButtons)
{
    {
        StyleScope classic(QStyleFactory::create(QStringLiteral("Windows")));
        EXPECT_FALSE(CButtonTheme::IsXPLookSelected());
        CButtonTheme theme;
        theme.OpenButtonTheme(&m_window);
        EXPECT_FALSE(theme.m_bXPLook);
        EXPECT_FALSE(theme.m_bThemeOpen);
    }
    EXPECT_TRUE(CButtonTheme::IsXPLookSelected());
    CButtonTheme theme;
    theme.OpenButtonTheme(&m_window);
    EXPECT_TRUE(theme.m_bXPLook && theme.m_bThemeApi && theme.m_bThemeOpen);
}

TEST_F(ButtonTest, AttachingTakesThePictureSizeOrKeepsTheButtonAsItIs)
{
    CHoverBitmapButton* open = Button("OPEN1", false);
    EXPECT_EQ(open->size(), QSize(44, 25));
    auto* unknown = new CHoverBitmapButton(QStringLiteral("NOPICTURE"), &m_window);
    unknown->resize(60, 30);
    EXPECT_FALSE(unknown->AttachToControl(&m_theme));
    EXPECT_EQ(unknown->size(), QSize(60, 30));
    EXPECT_TRUE(unknown->ChosenPictureName().isEmpty());
    auto* mode = new CHoverBitmapButton(QStringLiteral("MODE"), &m_window);
    EXPECT_TRUE(mode->AttachToControl(&m_theme));
    EXPECT_EQ(mode->size(), QSize(25, 22));
}

TEST_F(ButtonTest, ChoosesThePictureForItsState)
{
    struct Case {
        const char* button;
        bool xpLook;
        const char* state;
        const char* picture;
    } cases[] = {
        {"CLEARALL", false, "disabled", "CLEARALLU"}, {"CLEARALL", true, "disabled", "XPCLEARALLX"},
        {"MODE", false, "focused", "MODEF"},          {"OPEN1", false, "focused", "OPEN1U"},
        {"MODE", false, "disabled", "MODEX"},         {"OPEN2", false, "pressed", "OPEN2D"},
        {"OPEN2", true, "pressed", "XPOPEN2U"},       {"MODE", true, "normal", "XPMODEU"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " " << c.state << (c.xpLook ? " XP" : " classic"));
        CHoverBitmapButton* button = Button(c.button, c.xpLook);
        const QString state = QString::fromLatin1(c.state);
        if (state == u"disabled")
            button->setEnabled(false);
        if (state == u"focused") {
            Activate();
            button->setFocus();
            ASSERT_TRUE(button->hasFocus());
        }
        if (state == u"pressed")
            button->setDown(true);
        EXPECT_EQ(button->ChosenPictureName(), QString::fromLatin1(c.picture));
        delete button;
    }
}

TEST_F(ButtonTest, TheThemedFaceFollowsTheMouseAndTheKeyboard)
{
    CHoverBitmapButton* button = Button("OPEN1", true);
    EXPECT_EQ(button->ThemeState(), CButtonTheme::Normal);
    Hover(button, true);
    EXPECT_TRUE(button->IsHovered());
    EXPECT_EQ(button->ThemeState(), CButtonTheme::Hot);
    button->setDown(true);
    EXPECT_EQ(button->ThemeState(), CButtonTheme::Pressed);
    button->setDown(false);
    Hover(button, false);
    EXPECT_EQ(button->ThemeState(), CButtonTheme::Normal);
    Activate();
    button->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(button->ThemeState(), CButtonTheme::Default);
    // Held down with the space bar, away from the pointer.
    QTest::keyPress(button, Qt::Key_Space);
    EXPECT_EQ(button->ThemeState(), CButtonTheme::Pressed);
    QTest::keyRelease(button, Qt::Key_Space);
    EXPECT_EQ(button->ThemeState(), CButtonTheme::Default);
    button->setEnabled(false);
    EXPECT_EQ(button->ThemeState(), CButtonTheme::Disabled);
}

// In the XP look a picture button is the style's own push button with the picture laid on
// it, with the picture's own transparency: it looks as a plain push button of its size and
// state does, plus the picture, and every state shows on the frame, unlike the normal face.
TEST_F(ButtonTest, XpPicturesLieOnTheStylesOwnFaceInEveryState)
{
    enum Action { None, Hot, Pressed, KeyPressed, TabFocus, MadeDefault, Disabled };
    const struct {
        const char* state;
        Action action;
        bool shiftingStyle;
        QPoint picture;  // where the picture lies
    } cases[] = {
        {"normal", None, false, {0, 0}},
        {"hot", Hot, false, {0, 0}},
        {"pressed", Pressed, false, {0, 0}},
        {"pressed with the space bar", KeyPressed, false, {0, 0}},
        {"focused with the tab key", TabFocus, false, {0, 0}},
        {"the default button", MadeDefault, false, {0, 0}},
        {"disabled", Disabled, false, {0, 0}},
        {"pressed in a style that moves labels", Pressed, true, {1, 1}},
        {"normal in a style that moves labels", None, true, {0, 0}},
    };
    // Focus comes with the Tab key, from the widget before in the chain: only a focus that the
    // keyboard moved is shown.
    auto tabTo = [](QWidget* button) {
        button->previousInFocusChain()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(button->hasFocus());
    };
    auto apply = [&](Action action, QPushButton* button) {
        switch (action) {
        case None: break;
        case Hot: Hover(button, true); break;
        case Pressed:
            Hover(button, true);
            button->setDown(true);
            break;
        case KeyPressed:
            tabTo(button);
            QTest::keyPress(button, Qt::Key_Space);
            break;
        case TabFocus: tabTo(button); break;
        case MadeDefault: button->setDefault(true); break;
        case Disabled: button->setEnabled(false); break;
        }
        return button->grab();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        QStyle* style = c.shiftingStyle ? new ShiftingStyle : QStyleFactory::create(QStringLiteral("Fusion"));
        CHoverBitmapButton* normal = Button("OPEN1", style);
        Activate();
        // The window holds the focus, so that only the cases that focus a button show it.
        m_window.setFocusPolicy(Qt::StrongFocus);
        m_window.setFocus();
        const QImage normalFace = apply(None, normal).toImage();
        auto* button =
            new CHoverBitmapButton(QStringLiteral("OPEN1"), AccessibleName(QStringLiteral("OPEN1")), &m_window);
        ASSERT_TRUE(button->AttachToControl(&m_theme));
        button->move(0, 30);
        auto* plain = new QPushButton(&m_window);
        plain->setFixedSize(button->size());
        plain->move(0, 60);
        button->show();
        plain->show();
        const QImage shown = apply(c.action, button).toImage();

        QPixmap expected = apply(c.action, plain);
        QPainter(&expected).drawPixmap(c.picture, button->ChosenPicture());
        EXPECT_EQ(shown, expected.toImage());

        if (c.action != None) {
            // The state shows along the frame, where the picture leaves the face bare.
            int changed = 0;
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    const bool frame = x < 3 || y < 3 || x >= shown.width() - 3 || y >= shown.height() - 3;
                    changed += frame && shown.pixel(x, y) != normalFace.pixel(x, y);
                }
            }
            EXPECT_GT(changed, 0);
        }
        delete plain;
        delete button;
        delete normal;
    }
}

TEST_F(ButtonTest, ClassicPicturesAreCopiedAsTheyAre)
{
    CHoverBitmapButton* button = Button("CLEARALL", false);
    EXPECT_EQ(button->grab().toImage().convertToFormat(QImage::Format_RGB32),
              button->ChosenPicture().toImage().convertToFormat(QImage::Format_RGB32));
}

TEST_F(ButtonTest, ScreenReadersHearWhatEachButtonDoes)
{
    for (const char* stem : {"OPEN1", "OPEN2", "CLEARALL", "MODE"}) {
        SCOPED_TRACE(stem);
        CHoverBitmapButton* button = Button(stem, true);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), QAccessible::Button);
        EXPECT_EQ(accessible->text(QAccessible::Name), AccessibleName(QString::fromLatin1(stem)));
        delete button;
    }
}

}  // namespace

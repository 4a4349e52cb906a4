#include "components/ButtonTheme.h"
#include "components/HoverBitmapButton.h"
#include "tests/common/QtPrinting.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPainter>
#include <QStyleFactory>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs a test under the given application style, and restores Fusion afterwards.
class StyleScope {
public:
    explicit StyleScope(const char* name) { QApplication::setStyle(QStyleFactory::create(QString::fromLatin1(name))); }
    ~StyleScope() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }
};

class ButtonTest : public ::testing::Test {
protected:
    CHoverBitmapButton* Button(const char* text, bool xpLook)
    {
        m_style.reset();
        m_style = std::make_unique<StyleScope>(xpLook ? "Fusion" : "Windows");
        m_theme.OpenButtonTheme(&m_window);
        auto* button = new CHoverBitmapButton(QString::fromLatin1(text), &m_window);
        button->AttachToControl(&m_theme);
        m_window.show();
        button->show();
        return button;
    }

    static void Hover(CHoverBitmapButton* button, bool inside)
    {
        if (inside) {
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
            QApplication::sendEvent(button, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(button, &leave);
        }
    }

    std::unique_ptr<StyleScope> m_style;
    QWidget m_window;
    CButtonTheme m_theme;
};

TEST_F(ButtonTest, TheLookFollowsWhetherTheStyleThemesButtons)
{
    {
        StyleScope classic("Windows");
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
    EXPECT_EQ(theme.m_hwndOwner, &m_window);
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
            m_window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
            button->setFocus();
            ASSERT_TRUE(button->hasFocus());
        }
        if (state == u"pressed")
            button->setDown(true);
        EXPECT_EQ(button->ChosenPictureName(), QString::fromLatin1(c.picture));
        delete button;
    }
}

TEST_F(ButtonTest, TheThemedFaceFollowsTheMouse)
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
    button->setEnabled(false);
    EXPECT_EQ(button->ThemeState(), CButtonTheme::Disabled);
}

TEST_F(ButtonTest, XpPicturesAreAndedOverTheFace)
{
    CHoverBitmapButton* button = Button("OPEN1", true);
    const QImage shown = button->grab().toImage();
    QImage face(button->size(), QImage::Format_ARGB32_Premultiplied);
    face.fill(button->palette().color(QPalette::Window));
    QPainter painter(&face);
    m_theme.DrawThemedFace(painter, CButtonTheme::kPushButtonPart, CButtonTheme::Normal, button->rect());
    painter.end();
    const QImage picture = button->ChosenPicture().toImage();
    int white = 0, inked = 0;
    for (int y = 2; y < shown.height() - 2; ++y) {
        for (int x = 2; x < shown.width() - 2; ++x) {
            const QRgb p = picture.pixel(x, y);
            const QRgb f = face.pixel(x, y);
            const QRgb anded = qRgb(qRed(p) & qRed(f), qGreen(p) & qGreen(f), qBlue(p) & qBlue(f));
            EXPECT_EQ(QColor(shown.pixel(x, y)), QColor(anded)) << x << "," << y;
            white += p == qRgb(255, 255, 255);
            inked += p != qRgb(255, 255, 255);
        }
    }
    EXPECT_GT(white, 100);
    EXPECT_GT(inked, 100);
}

TEST_F(ButtonTest, ClassicPicturesAreCopiedAsTheyAre)
{
    CHoverBitmapButton* button = Button("CLEARALL", false);
    EXPECT_EQ(button->grab().toImage().convertToFormat(QImage::Format_RGB32),
              button->ChosenPicture().toImage().convertToFormat(QImage::Format_RGB32));
}

}  // namespace

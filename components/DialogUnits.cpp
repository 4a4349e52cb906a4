#include "components/DialogUnits.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QScreen>
#include <QWidget>

namespace {

// Room kept for the window manager's title bar and borders, which are not known before the
// dialog is shown.
constexpr int kFrameAllowance = 48;

// Below this the text is no longer comfortable to read; a dialog that still does not fit is
// left to the window manager.
constexpr qreal kSmallestPoints = 7.0;

// The average advance of the 52 Latin letters, as dialog units have always been measured: the
// font's own average character width runs a fifth narrower than real text in many fonts, and
// labels laid out by it would be cut.
qreal LetterWidth(const QFont& font)
{
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return QFontMetricsF(font).horizontalAdvance(letters) / qreal(letters.size());
}

}  // namespace

QRect DialogUnitRect(const QFont& font, int x, int y, int width, int height)
{
    const qreal across = LetterWidth(font) / 4;
    const qreal down = QFontMetricsF(font).height() / 8;
    return QRect(qRound(x * across), qRound(y * down), qRound(width * across), qRound(height * down));
}

QRect DialogUnitRect(const QWidget& dialog, int x, int y, int width, int height)
{
    return DialogUnitRect(dialog.font(), x, y, width, height);
}

QSize UseDialogFont(QWidget& dialog, int width, int height)
{
    QFont font = QApplication::font();
    if (const QScreen* screen = dialog.screen()) {
        const QSize room = screen->availableGeometry().size() - QSize(kFrameAllowance, kFrameAllowance);
        const auto fits = [&] {
            const QSize size = DialogUnitRect(font, 0, 0, width, height).size();
            return size.width() <= room.width() && size.height() <= room.height();
        };
        // A font given in pixels (pointSizeF() is -1) is kept as it is.
        for (qreal points = font.pointSizeF(); points > kSmallestPoints && !fits();) {
            points -= 0.5;
            font.setPointSizeF(points);
        }
    }
    dialog.setFont(font);
    return DialogUnitRect(font, 0, 0, width, height).size();
}

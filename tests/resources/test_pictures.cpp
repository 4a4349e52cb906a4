#include "tests/common/QtPrinting.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The largest difference of one colour channel between two pictures of one size.
int LargestChannelDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

TEST(Pictures, TheCommittedPicturesAreWhatTheDrawingProgramDraws)
{
    QTemporaryDir drawn;
    QProcess program;
    program.start(QStringLiteral(DRAW_PICTURES_PATH), {drawn.path()});
    ASSERT_TRUE(program.waitForFinished(60000));
    ASSERT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    const QDir committed(QStringLiteral(PICTURES_FOLDER));
    const QStringList names = QDir(drawn.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    EXPECT_EQ(names, committed.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name));
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QImage mine(drawn.filePath(name));
        const QImage theirs(committed.filePath(name));
        ASSERT_EQ(mine.size(), theirs.size());
        // The raster engine's vector paths round anti-aliased edges by one step on some processors.
        EXPECT_LE(LargestChannelDifference(mine.convertToFormat(QImage::Format_ARGB32),
                                           theirs.convertToFormat(QImage::Format_ARGB32)),
                  1);
    }
}

TEST(Pictures, EveryButtonPictureIsCompiledInAtItsSizes)
{
    const struct {
        const char* name;
        QSize size;
        const char* variants;
    } buttons[] = {
        {"OPEN1", {44, 25}, "UD"}, {"OPEN2", {44, 25}, "UD"}, {"CLEARALL", {44, 25}, "UD"}, {"MODE", {25, 22}, "UDFX"}};
    for (const auto& button : buttons) {
        QStringList names;
        for (const char* v = button.variants; *v; ++v)
            names << QString::fromLatin1(button.name) + QLatin1Char(*v);
        names << QStringLiteral("XP%1U").arg(QLatin1String(button.name)) << QStringLiteral("XP%1X").arg(QLatin1String(button.name));
        for (const QString& name : names) {
            SCOPED_TRACE(name.toStdString());
            const QImage normal(QStringLiteral(":/pictures/%1.png").arg(name));
            const QImage doubled(QStringLiteral(":/pictures/%1@2x.png").arg(name));
            EXPECT_EQ(normal.size(), button.size);
            EXPECT_EQ(doubled.size(), button.size * 2);
        }
    }
    for (int size : {16, 32, 48, 256})
        EXPECT_EQ(QImage(QStringLiteral(":/pictures/app-%1.png").arg(size)).size(), QSize(size, size));
    for (int size : {16, 32})
        EXPECT_EQ(QImage(QStringLiteral(":/pictures/warning-%1.png").arg(size)).size(), QSize(size, size));
    EXPECT_EQ(QImage(QStringLiteral(":/pictures/header.png")).size(), QSize(48, 16));
}

TEST(Pictures, XpPicturesLieOnWhiteAndTheirDisabledOnesAreGrey)
{
    const QImage normal(QStringLiteral(":/pictures/XPOPEN1U.png"));
    const QImage greyed(QStringLiteral(":/pictures/XPOPEN1X.png"));
    EXPECT_EQ(normal.pixelColor(0, 0), QColor(Qt::white));
    bool coloured = false;
    for (int y = 0; y < greyed.height(); ++y) {
        for (int x = 0; x < greyed.width(); ++x) {
            const QColor c = greyed.pixelColor(x, y);
            EXPECT_EQ(c.red(), c.green());
            EXPECT_EQ(c.green(), c.blue());
            coloured = coloured || normal.pixelColor(x, y).saturation() > 100;
        }
    }
    EXPECT_TRUE(coloured);
}

}  // namespace

// The pictures compiled into the program, as the build rendered them from our SVG drawings,
// and the renderer itself.

#include "components/Contrast.h"
#include "tests/common/QtPrinting.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

struct Picture {
    QString name;
    QSize size;  // at 1x; every picture has its @2x form too
    // The drawing's columns. A picture button's lettering lies right of them: whole pixels at 1x
    // and real type at 2x, so the two sizes differ there by design.
    int drawingWidth;
};

// The lettered buttons: the drawing's width and the pixels of the 1x type's strokes.
const struct {
    const char* stem;
    int drawingWidth;
    int strokePixels;
} kLettered[] = {{"OPEN1", 23, 27}, {"OPEN2", 18, 46}, {"CLEARALL", 23, 56}};

int DrawingWidth(const QString& stem, int width)
{
    for (const auto& lettered : kLettered) {
        if (stem == QLatin1String(lettered.stem))
            return lettered.drawingWidth;
    }
    return width;
}

std::vector<Picture> Pictures()
{
    std::vector<Picture> all;
    const struct {
        const char* stem;
        QSize size;
        const char* classic;
    } buttons[] = {
        {"OPEN1", {44, 25}, "UD"}, {"OPEN2", {44, 25}, "UD"}, {"CLEARALL", {44, 25}, "UD"}, {"MODE", {25, 22}, "UDFX"}};
    for (const auto& button : buttons) {
        const QString stem = QString::fromLatin1(button.stem);
        const int drawn = DrawingWidth(stem, button.size.width());
        for (const char* letter = button.classic; *letter; ++letter)
            all.push_back({stem + QLatin1Char(*letter), button.size, drawn});
        all.push_back({QStringLiteral("XP%1U").arg(stem), button.size, drawn});
        all.push_back({QStringLiteral("XP%1X").arg(stem), button.size, drawn});
    }
    for (int size : {16, 32, 48, 256})
        all.push_back({QStringLiteral("app-%1").arg(size), {size, size}, size});
    for (int size : {16, 32})
        all.push_back({QStringLiteral("warning-%1").arg(size), {size, size}, size});
    all.push_back({QStringLiteral("header"), {48, 16}, 48});
    return all;
}

QImage Compiled(const QString& name)
{
    return QImage(QStringLiteral(":/pictures/%1.png").arg(name)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

int Difference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                     std::abs(qAlpha(a) - qAlpha(b))});
}

// The share of the pixels on straight edges at 1x whose four pixels at 2x are not of their
// colour. An edge on the pixel grid has each 1x pixel wholly on one side, and so are its
// four; an edge between pixels at 1x is a blend there, but lies on the 2x grid, so that
// the four differ from it. Slants and curves, which cut through pixels at any size, are
// left out: a straight edge runs on along itself. Only the first columns are looked at.
double OffTheGrid(const QImage& normal, const QImage& doubled, int columns)
{
    auto blended = [&](const QPoint& p) {
        int largest = 0;
        for (const QPoint& four : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
            largest = std::max(largest, Difference(normal.pixel(p), doubled.pixel(2 * p + four)));
        return largest > 32;
    };
    int edgePixels = 0;
    int off = 0;
    for (int y = 0; y < normal.height(); ++y) {
        for (int x = 0; x < columns; ++x) {
            for (const QPoint& across : {QPoint(1, 0), QPoint(0, 1)}) {
                const QPoint along(across.y(), across.x());
                const QPoint p(x, y);
                const QPoint q = p + across;
                if (!normal.rect().contains(q + along) || q.x() >= columns
                    || Difference(normal.pixel(p), normal.pixel(q)) <= 32
                    || Difference(normal.pixel(p), normal.pixel(p + along)) > 8
                    || Difference(normal.pixel(q), normal.pixel(q + along)) > 8)
                    continue;
                edgePixels += 2;
                off += blended(p) + blended(q);
            }
        }
    }
    return edgePixels > 0 ? double(off) / edgePixels : 0;
}

TEST(Pictures, EveryPictureIsCompiledInAtItsSizesAndDrawnAgainAtDoubleSize)
{
    for (const Picture& picture : Pictures()) {
        SCOPED_TRACE(picture.name.toStdString());
        const QImage normal = Compiled(picture.name);
        ASSERT_EQ(normal.size(), picture.size);
        // Not empty: a tenth of it at least differs from its corner.
        int drawn = 0;
        for (int y = 0; y < normal.height(); ++y) {
            for (int x = 0; x < normal.width(); ++x)
                drawn += qAlpha(normal.pixel(x, y)) > 0 && normal.pixel(x, y) != normal.pixel(0, 0);
        }
        EXPECT_GT(drawn, normal.width() * normal.height() / 10);
        const QImage doubled = Compiled(picture.name + QStringLiteral("@2x"));
        ASSERT_EQ(doubled.size(), picture.size * 2);
        // The same drawing: each 2 x 2 block averages to its 1x pixel, give or take the
        // slants and curves ...
        const QImage halved = doubled.scaled(picture.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        double difference = 0;
        for (int y = 0; y < normal.height(); ++y) {
            for (int x = 0; x < picture.drawingWidth; ++x)
                difference += Difference(halved.pixel(x, y), normal.pixel(x, y));
        }
        EXPECT_LT(difference / (picture.drawingWidth * normal.height()), 6.0);
        // ... but drawn at that size, not the 1x pixels doubled: along the curves and slants,
        // which cross the picture, blocks are not one colour.
        int mixedBlocks = 0;
        for (int y = 0; y < doubled.height(); y += 2) {
            for (int x = 0; x < doubled.width(); x += 2) {
                const QRgb p = doubled.pixel(x, y);
                mixedBlocks +=
                    doubled.pixel(x + 1, y) != p || doubled.pixel(x, y + 1) != p || doubled.pixel(x + 1, y + 1) != p;
            }
        }
        EXPECT_GT(mixedBlocks, (normal.width() + normal.height()) / 4);
    }
}

TEST(Pictures, EdgesLieOnThePixelGrid)
{
    for (const Picture& picture : Pictures()) {
        SCOPED_TRACE(picture.name.toStdString());
        EXPECT_LT(
            OffTheGrid(Compiled(picture.name), Compiled(picture.name + QStringLiteral("@2x")), picture.drawingWidth),
            0.1);
    }
}

// How far a picture laid on a plain face of the colour stands out from it: the mean
// difference over the pixels the picture covers.
double StandsOut(const QImage& picture, const QColor& face)
{
    QImage laid(picture.size(), QImage::Format_ARGB32_Premultiplied);
    laid.fill(face);
    QPainter(&laid).drawImage(0, 0, picture);
    double sum = 0;
    int covered = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(picture.pixel(x, y)) == 0)
                continue;
            sum += Difference(laid.pixel(x, y), face.rgb());
            ++covered;
        }
    }
    return sum / covered;
}

TEST(Pictures, XpPicturesShowOnLightAndDarkFacesAndTheirDisabledOnesRecedeInGrey)
{
    for (const char* stem : {"OPEN1", "OPEN2", "CLEARALL", "MODE"}) {
        SCOPED_TRACE(stem);
        const QImage normal = Compiled(QStringLiteral("XP%1U").arg(QLatin1String(stem)));
        const QImage greyed = Compiled(QStringLiteral("XP%1X").arg(QLatin1String(stem)));
        const QRect all = normal.rect();
        for (const QPoint& corner : {all.topLeft(), all.topRight(), all.bottomLeft(), all.bottomRight()})
            EXPECT_EQ(qAlpha(normal.pixel(corner)), 0);
        bool coloured = false;
        for (int y = 0; y < all.height(); ++y) {
            for (int x = 0; x < all.width(); ++x) {
                const QColor grey = greyed.pixelColor(x, y);
                EXPECT_TRUE(qAbs(grey.red() - grey.green()) <= 1 && qAbs(grey.green() - grey.blue()) <= 1)
                    << x << "," << y;
                coloured =
                    coloured || (normal.pixelColor(x, y).saturation() > 150 && normal.pixelColor(x, y).alpha() == 255);
            }
        }
        EXPECT_TRUE(coloured);
        // The button faces of a light and of a dark palette.
        for (const QColor& face : {QColor(0xef, 0xef, 0xef), QColor(0x35, 0x35, 0x35)}) {
            SCOPED_TRACE(face.name().toStdString());
            EXPECT_GT(StandsOut(normal, face), 64.0);
            EXPECT_LT(StandsOut(greyed, face), StandsOut(normal, face) / 2);
            EXPECT_GT(StandsOut(greyed, face), 16.0);
        }
    }
}

// The lettering says which button is which: red on a white plate right of the drawing and apart
// from it, so that it reads on light and dark faces alike; at 1x in strokes of whole pixels, at
// 2x in real type.
TEST(Pictures, ButtonsCarryTheirRedLetteringApartFromTheDrawing)
{
    const QColor red(0xd4, 0x1a, 0x1a);
    EXPECT_GE(ContrastRatio(red, Qt::white), 4.5);
    for (const auto& button : kLettered) {
        for (const int scale : {1, 2}) {
            SCOPED_TRACE(testing::Message() << button.stem << " at " << scale << "x");
            const QImage picture = Compiled(QStringLiteral("XP%1U%2").arg(
                QLatin1String(button.stem), scale == 1 ? QString() : QStringLiteral("@2x")));
            const int start = button.drawingWidth * scale;
            int strokes = 0;
            int plate = 0;
            for (int y = 0; y < picture.height(); ++y) {
                // A clear column between the drawing and the lettering.
                EXPECT_EQ(qAlpha(picture.pixel(start, y)), 0) << start << "," << y;
                for (int x = start; x < picture.width(); ++x) {
                    const QColor colour = picture.pixelColor(x, y);
                    if (colour.alpha() == 0)
                        continue;
                    // The plate and the letters are solid; at 2x the letters' edges blend into the plate.
                    EXPECT_EQ(colour.alpha(), 255) << x << "," << y;
                    strokes += colour == red;
                    plate += colour == QColor(Qt::white);
                    if (scale == 1)
                        EXPECT_TRUE(colour == red || colour == QColor(Qt::white)) << x << "," << y;
                    else
                        EXPECT_TRUE(colour.hue() <= 10 || colour.hue() >= 350 || colour.saturation() == 0)
                            << x << "," << y;
                }
            }
            if (scale == 1)
                EXPECT_EQ(strokes, button.strokePixels);
            else
                EXPECT_GE(strokes, button.strokePixels * 2);
            EXPECT_GT(plate, strokes);
        }
    }
}

TEST(Pictures, ClassicPicturesCarryTheirOwnFace)
{
    for (const char* name :
         {"OPEN1U", "OPEN1D", "OPEN2U", "OPEN2D", "CLEARALLU", "CLEARALLD", "MODEU", "MODED", "MODEF", "MODEX"}) {
        SCOPED_TRACE(name);
        const QImage picture = Compiled(QString::fromLatin1(name));
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                ASSERT_EQ(qAlpha(picture.pixel(x, y)), 255) << x << "," << y;
        }
        // Raised faces are lit from the top left, inside the default button's frame too; the
        // pressed one is not.
        const bool lit = qGray(picture.pixel(1, 1)) > qGray(picture.pixel(picture.width() - 2, picture.height() - 2));
        EXPECT_EQ(lit, !QString::fromLatin1(name).endsWith(u'D'));
    }
}

TEST(Pictures, TheRendererDrawsAtTheAskedScaleAndRefusesWhatItCannotDraw)
{
    QTemporaryDir folder;
    const QString svg = folder.filePath(QStringLiteral("square.svg"));
    const QString notSvg = folder.filePath(QStringLiteral("notes.svg"));
    for (const auto& [path, content] :
         {std::pair{svg,
                    QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="6" viewBox="0 0 10 6">)"
                               R"(<rect x="2" y="1" width="6" height="4" fill="#2563eb"/></svg>)")},
          std::pair{notSvg, QByteArray("Take L.wav, Take R.wav\n")}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const QString output = folder.filePath(QStringLiteral("out.png"));
    const QColor blue(0x25, 0x63, 0xeb);
    const struct {
        QString source;
        const char* treatment;
        int scale;
        bool drawn;
        QPoint corner;   // the square's top-left pixel in the output
        int background;  // alpha of the output's top-left pixel
    } cases[] = {
        {svg, "plain", 2, true, {4, 2}, 0},
        {svg, "sunken", 1, true, {3, 2}, 255},  // on the pressed face, one pixel right and down
        {svg, "blurred", 1, false, {}, 0},
        {svg, "plain", 0, false, {}, 0},
        {notSvg, "plain", 1, false, {}, 0},
        {folder.filePath(QStringLiteral("missing.svg")), "plain", 1, false, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << QFileInfo(c.source).fileName().toStdString() << " " << c.treatment << " "
                                        << c.scale);
        QFile::remove(output);
        QProcess program;
        program.start(QStringLiteral(DRAW_PICTURES_PATH),
                      {c.source, QString::fromLatin1(c.treatment), QString::number(c.scale), output});
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitCode() == 0, c.drawn) << program.readAllStandardError().toStdString();
        ASSERT_EQ(QFile::exists(output), c.drawn);
        if (!c.drawn)
            continue;
        const QImage image(output);
        EXPECT_EQ(image.size(), QSize(10, 6) * c.scale);
        EXPECT_EQ(image.pixelColor(c.corner), blue);
        EXPECT_NE(image.pixelColor(c.corner - QPoint(1, 1)), blue);
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), c.background);
    }
}

// Elements meant for one scale are drawn at that scale only.
TEST(Pictures, TheRendererDrawsEachScalesOwnElementsOnly)
{
    QTemporaryDir folder;
    const QString svg = folder.filePath(QStringLiteral("scales.svg"));
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="6" viewBox="0 0 10 6">)"
               R"(<rect x="0" y="0" width="2" height="2" fill="#00ff00"/>)"
               R"(<rect class="at-1x" x="4" y="2" width="2" height="2" fill="#0000ff"/>)"
               R"(<g class="shade at-2x"><rect x="4" y="2" width="2" height="2" fill="#ff0000"/></g></svg>)");
    file.close();
    const struct {
        int scale;
        QColor middle;  // the pixel at the rectangles' place
    } cases[] = {{1, Qt::blue}, {2, Qt::red}, {3, Qt::red}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        const QString output = folder.filePath(QStringLiteral("out%1.png").arg(c.scale));
        QProcess program;
        program.start(QStringLiteral(DRAW_PICTURES_PATH),
                      {svg, QStringLiteral("plain"), QString::number(c.scale), output});
        ASSERT_TRUE(program.waitForFinished(30000));
        ASSERT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        const QImage image(output);
        EXPECT_EQ(image.pixelColor(QPoint(5, 3) * c.scale), c.middle);
        EXPECT_EQ(image.pixelColor(QPoint(0, 0)), QColor(Qt::green));
    }
}

}  // namespace

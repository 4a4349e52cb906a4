// Draws every picture and icon of the program and writes them as PNG files, at their
// own size and at double size for high-density screens:
//   draw_pictures FOLDER
// The pictures are pixel art on a fixed grid, so the result does not depend on fonts.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>
#include <map>

namespace {

using Draw = std::function<void(QPainter&)>;

// ---- Colours -------------------------------------------------------------------------

const QColor kFace(0xd4, 0xd0, 0xc8);
const QColor kHighlight(0xff, 0xff, 0xff);
const QColor kLight(0xe8, 0xe6, 0xe1);
const QColor kShadow(0x80, 0x80, 0x80);
const QColor kDarkShadow(0x40, 0x40, 0x40);
const QColor kLetters(0xd0, 0x10, 0x10);
const QColor kFolderLight(0xff, 0xd8, 0x4a);
const QColor kFolderDark(0xe0, 0xa8, 0x10);
const QColor kFolderEdge(0x8a, 0x5a, 0x00);
const QColor kArrow(0x1c, 0x8c, 0x2c);
const QColor kArrowEdge(0x0c, 0x50, 0x14);
const QColor kWindowTitle(0x1c, 0x4c, 0xb4);
const QColor kInk(0x20, 0x20, 0x20);

// ---- A small pixel font: 7 rows, capitals full height, lower case 5 rows ------------

const std::map<QChar, std::vector<const char*>>& Font()
{
    static const std::map<QChar, std::vector<const char*>> glyphs{
        {u'A', {"..#..", ".#.#.", ".#.#.", "#...#", "#####", "#...#", "#...#"}},
        {u'C', {".###", "#...", "#...", "#...", "#...", "#...", ".###"}},
        {u'D', {"###.", "#..#", "#..#", "#..#", "#..#", "#..#", "###."}},
        {u'S', {".###", "#...", "#...", ".##.", "...#", "...#", "###."}},
        {u'c', {"...", "...", ".##", "#..", "#..", "#..", ".##"}},
        {u'e', {"....", "....", ".##.", "#..#", "####", "#...", ".###"}},
        {u'l', {"#", "#", "#", "#", "#", "#", "#"}},
        {u'r', {"...", "...", "#.#", "##.", "#..", "#..", "#.."}},
        {u's', {"...", "...", ".##", "#..", ".#.", "..#", "##."}},
        {u't', {".#.", ".#.", "###", ".#.", ".#.", ".#.", "..#"}},
        {u' ', {"..", "..", "..", "..", "..", "..", ".."}},
    };
    return glyphs;
}

// Fills the cells marked '#' of a pixel pattern with its top-left corner at origin.
void FillPattern(QPainter& painter, const std::vector<const char*>& rows, QPoint origin, const QColor& colour)
{
    for (int y = 0; y < int(rows.size()); ++y) {
        for (int x = 0; rows[size_t(y)][x]; ++x) {
            if (rows[size_t(y)][x] == '#')
                painter.fillRect(origin.x() + x, origin.y() + y, 1, 1, colour);
        }
    }
}

int TextWidth(const QString& text)
{
    int width = 0;
    for (QChar c : text)
        width += int(std::strlen(Font().at(c).front())) + 1;
    return width - 1;
}

void DrawText(QPainter& painter, const QString& text, QPoint origin, const QColor& colour)
{
    for (QChar c : text) {
        const std::vector<const char*>& glyph = Font().at(c);
        FillPattern(painter, glyph, origin, colour);
        origin.rx() += int(std::strlen(glyph.front())) + 1;
    }
}

// ---- Button faces of the classic look ------------------------------------------------

void Bevel(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    painter.fillRect(r.left(), r.top(), r.width() - 1, 1, topLeft);
    painter.fillRect(r.left(), r.top(), 1, r.height() - 1, topLeft);
    painter.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
    painter.fillRect(r.right(), r.top(), 1, r.height(), bottomRight);
}

enum class Face { Raised, Sunken, Framed };

void DrawFace(QPainter& painter, const QSize& size, Face face)
{
    const QRect all(QPoint(0, 0), size);
    painter.fillRect(all, kFace);
    switch (face) {
    case Face::Raised:
        Bevel(painter, all, kHighlight, kDarkShadow);
        Bevel(painter, all.adjusted(1, 1, -1, -1), kLight, kShadow);
        break;
    case Face::Sunken:
        Bevel(painter, all, kDarkShadow, kDarkShadow);
        Bevel(painter, all.adjusted(1, 1, -1, -1), kShadow, kShadow);
        break;
    case Face::Framed:
        // The default button: a black frame around the raised face.
        Bevel(painter, all, Qt::black, Qt::black);
        Bevel(painter, all.adjusted(1, 1, -1, -1), kHighlight, kDarkShadow);
        Bevel(painter, all.adjusted(2, 2, -2, -2), kLight, kShadow);
        break;
    }
}

// ---- Glyphs ---------------------------------------------------------------------------

// An open yellow folder with a green arrow going into it; its box is 20 x 17 pixels.
void DrawFolder(QPainter& painter, QPoint at)
{
    painter.save();
    painter.translate(at);
    // The back of the folder with its tab.
    painter.fillRect(1, 5, 15, 11, kFolderDark);
    painter.fillRect(2, 4, 5, 1, kFolderDark);
    painter.fillRect(1, 4, 1, 1, kFolderEdge);
    painter.fillRect(2, 3, 5, 1, kFolderEdge);
    painter.fillRect(7, 4, 1, 1, kFolderEdge);
    painter.fillRect(8, 5, 8, 1, kFolderEdge);
    painter.fillRect(0, 5, 1, 12, kFolderEdge);
    painter.fillRect(16, 5, 1, 4, kFolderEdge);
    // The open front flap, leaning right.
    const QPolygon flap({QPoint(1, 16), QPoint(4, 9), QPoint(19, 9), QPoint(16, 16)});
    painter.setPen(Qt::NoPen);
    painter.setBrush(kFolderLight);
    painter.drawPolygon(flap);
    painter.fillRect(4, 9, 15, 1, kFolderEdge);
    for (int y = 10; y <= 16; ++y) {
        const int shift = (16 - y) * 3 / 7;
        painter.fillRect(1 + shift, y, 1, 1, kFolderEdge);
        painter.fillRect(16 + shift, y, 1, 1, kFolderEdge);
    }
    painter.fillRect(1, 16, 16, 1, kFolderEdge);
    painter.fillRect(6, 11, 9, 1, kHighlight);
    // A green arrow pointing down into the folder.
    FillPattern(painter, {"..###..", "..###..", "..###..", "#######", ".#####.", "..###..", "...#..."},
                QPoint(9, 0), kArrow);
    FillPattern(painter, {"..#.#..", "..#.#..", "..#.#..", "##...##", ".#...#.", "..#.#..", "...#..."},
                QPoint(9, 0), kArrowEdge);
    painter.restore();
}

// A small list window: a blue title bar and three rows.
void DrawListWindow(QPainter& painter, QPoint at)
{
    painter.save();
    painter.translate(at);
    painter.fillRect(0, 0, 13, 15, kInk);
    painter.fillRect(1, 1, 11, 3, kWindowTitle);
    painter.fillRect(9, 2, 2, 1, kHighlight);
    painter.fillRect(1, 4, 11, 10, kHighlight);
    for (int row = 0; row < 3; ++row) {
        painter.fillRect(2, 6 + 3 * row, 2, 2, kShadow);
        painter.fillRect(5, 6 + 3 * row, 6 - (row % 2) * 2, 2, kShadow);
    }
    painter.restore();
}

// Two option marks, the upper one chosen, each with a line beside it.
void DrawModeMarks(QPainter& painter, QPoint at)
{
    const std::vector<const char*> ring{"..###..", ".#...#.", "#.....#", "#.....#", "#.....#", ".#...#.", "..###.."};
    const std::vector<const char*> inside{".......", "..###..", ".#####.", ".#####.", ".#####.", "..###..", "......."};
    for (int mark = 0; mark < 2; ++mark) {
        const QPoint origin = at + QPoint(0, mark * 9);
        FillPattern(painter, inside, origin, kHighlight);
        FillPattern(painter, ring, origin, kDarkShadow);
        if (mark == 0)
            FillPattern(painter, {"###", "###", "###"}, origin + QPoint(2, 2), kInk);
        painter.fillRect(origin.x() + 10, origin.y() + 3, 8, 1, kInk);
    }
}

// ---- Variants --------------------------------------------------------------------------

// Greys a drawing on white: every coloured pixel becomes a light grey of its brightness.
QImage Greyed(const QImage& image)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            const QColor c = out.pixelColor(x, y);
            const int grey = 128 + qGray(c.rgb()) / 2;
            out.setPixelColor(x, y, QColor(grey, grey, grey, c.alpha()));
        }
    }
    return out;
}

QImage Render(const QSize& size, int scale, const Draw& draw)
{
    QImage image(size * scale, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(scale, scale);
    draw(painter);
    return image;
}

// Keeps the drawn pixels of a glyph that are not white: its ink.
QImage Ink(const QImage& glyph)
{
    QImage ink = glyph;
    for (int y = 0; y < ink.height(); ++y) {
        for (int x = 0; x < ink.width(); ++x) {
            if (ink.pixelColor(x, y) == kHighlight)
                ink.setPixelColor(x, y, Qt::transparent);
        }
    }
    return ink;
}

// The embossed glyph of a disabled classic button: its ink in white, then in grey one
// pixel up and to the left.
QImage Embossed(const QSize& size, int scale, const Draw& glyph)
{
    const QImage shape = Ink(Render(size, scale, glyph));
    return Render(size, scale, [&](QPainter& painter) {
        DrawFace(painter, size, Face::Raised);
        painter.save();
        painter.resetTransform();
        for (const auto& [offset, colour] : {std::pair{scale, kHighlight}, std::pair{0, kShadow}}) {
            QImage mask = shape;
            QPainter tint(&mask);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(mask.rect(), colour);
            tint.end();
            painter.drawImage(offset, offset, mask);
        }
        painter.restore();
    });
}

bool Save(const QImage& image, const QString& path)
{
    if (!image.save(path)) {
        std::fprintf(stderr, "draw_pictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Writes name.png and name@2x.png.
bool SaveBothSizes(const QDir& folder, const QString& name, const std::function<QImage(int)>& render)
{
    return Save(render(1), folder.filePath(name + QStringLiteral(".png")))
        && Save(render(2), folder.filePath(name + QStringLiteral("@2x.png")));
}

// One picture button: its classic set and its XP set.
struct ButtonPicture {
    QString name;
    QSize size;
    Draw glyph;           // drawn at the face's top-left
    bool focusAndDisabled;  // the classic F and X pictures
};

bool SaveButtonPictures(const QDir& folder, const ButtonPicture& picture)
{
    const QSize size = picture.size;
    auto onFace = [&](Face face, QPoint shift) {
        return [=](int scale) {
            return Render(size, scale, [&](QPainter& painter) {
                DrawFace(painter, size, face);
                painter.translate(shift);
                picture.glyph(painter);
            });
        };
    };
    auto onWhite = [&](int scale) {
        return Render(size, scale, [&](QPainter& painter) {
            painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
            picture.glyph(painter);
        });
    };
    bool ok = SaveBothSizes(folder, picture.name + u'U', onFace(Face::Raised, {}))
        && SaveBothSizes(folder, picture.name + u'D', onFace(Face::Sunken, {1, 1}))
        && SaveBothSizes(folder, QStringLiteral("XP") + picture.name + u'U', onWhite)
        && SaveBothSizes(folder, QStringLiteral("XP") + picture.name + u'X',
                         [&](int scale) { return Greyed(onWhite(scale)); });
    if (picture.focusAndDisabled) {
        ok = ok && SaveBothSizes(folder, picture.name + u'F', onFace(Face::Framed, {}))
            && SaveBothSizes(folder, picture.name + u'X', [&](int scale) {
                   return Embossed(size, scale, picture.glyph);
               });
    }
    return ok;
}

// ---- Icons -----------------------------------------------------------------------------

// A mono waveform: a row of bars whose heights follow a fixed pattern.
void DrawWave(QPainter& painter, const QRectF& area, const QColor& colour, int bars)
{
    static const double heights[] = {0.35, 0.7, 0.5, 0.95, 0.6, 0.3, 0.8, 0.45, 0.65, 0.25, 0.55, 0.85};
    const double step = area.width() / bars;
    for (int i = 0; i < bars; ++i) {
        const double h = area.height() * heights[i % 12];
        painter.fillRect(QRectF(area.left() + i * step + step * 0.2, area.center().y() - h / 2, step * 0.6, h), colour);
    }
}

// Paints a picture given as rows of letters, each letter a colour ('.' leaves the pixel).
void PaintPixelMap(QPainter& painter, const std::vector<const char*>& rows, const std::map<char, QColor>& colours)
{
    for (int y = 0; y < int(rows.size()); ++y) {
        for (int x = 0; rows[size_t(y)][x]; ++x) {
            const auto colour = colours.find(rows[size_t(y)][x]);
            if (colour != colours.end())
                painter.fillRect(x, y, 1, 1, colour->second);
        }
    }
}

// The smallest application icon, placed pixel by pixel so that it stays crisp.
QImage SmallAppIcon()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PaintPixelMap(painter,
                  {
                      "........KKKKKK..",
                      "........KWWWWFK.",
                      "bbbbbbb.KWWWWKKK",
                      "bBbBbBb.KWBWBWBK",
                      "bBBBBBbgKWBBBBBK",
                      "bbBbBbbgKWWBWBWK",
                      "bbbbbbbgKWWWWWWK",
                      ".......gKWWWWWWK",
                      ".......gKWWWWWWK",
                      "rrrrrrrgKWWWWWWK",
                      "rRrRrRrgKWRWRWRK",
                      "rRRRRRrgKWRRRRRK",
                      "rrRrRrr.KWWRWRWK",
                      "rrrrrrr.KWWWWWWK",
                      "........KWWWWWWK",
                      "........KKKKKKKK",
                  },
                  {{'K', QColor(0x33, 0x41, 0x55)}, {'W', Qt::white}, {'F', QColor(0xe2, 0xe8, 0xf0)},
                   {'b', QColor(0xc7, 0xd7, 0xfb)}, {'B', QColor(0x25, 0x63, 0xeb)}, {'r', QColor(0xf8, 0xc9, 0xc9)},
                   {'R', QColor(0xdc, 0x26, 0x26)}, {'g', QColor(0x47, 0x55, 0x69)}});
    return image;
}

// Two mono halves (blue left, red right) flowing into one stereo file; drawn on a
// 256-unit square, and pixel by pixel at 16.
QImage AppIcon(int size)
{
    if (size <= 16)
        return SmallAppIcon();
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 256.0, size / 256.0);
    const QColor blue(0x25, 0x63, 0xeb);
    const QColor red(0xdc, 0x26, 0x26);
    const bool small = size <= 32;
    const int bars = small ? 5 : 8;

    // The two halves: rounded strips on the left.
    const QRectF left(8, 40, 110, 70);
    const QRectF right(8, 146, 110, 70);
    for (const auto& [strip, colour] : {std::pair{left, blue}, std::pair{right, red}}) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour.lighter(185));
        painter.drawRoundedRect(strip, 14, 14);
        DrawWave(painter, strip.adjusted(10, 12, -10, -12), colour, bars);
    }
    // Joining arrows into the file.
    painter.setPen(QPen(QColor(0x47, 0x55, 0x69), small ? 16 : 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    QPainterPath join;
    join.moveTo(122, 75);
    join.cubicTo(140, 75, 140, 128, 152, 128);
    join.moveTo(122, 181);
    join.cubicTo(140, 181, 140, 128, 152, 128);
    painter.drawPath(join);

    // The stereo file: a page with a folded corner and both waveforms.
    QPainterPath page;
    page.moveTo(150, 28);
    page.lineTo(222, 28);
    page.lineTo(250, 56);
    page.lineTo(250, 228);
    page.lineTo(150, 228);
    page.closeSubpath();
    painter.setPen(QPen(QColor(0x33, 0x41, 0x55), small ? 10 : 7));
    painter.setBrush(Qt::white);
    painter.drawPath(page);
    painter.setBrush(QColor(0xe2, 0xe8, 0xf0));
    painter.drawPolygon(QPolygonF({QPointF(222, 28), QPointF(222, 56), QPointF(250, 56)}));
    DrawWave(painter, QRectF(162, 70, 76, 62), blue, bars - 2);
    DrawWave(painter, QRectF(162, 142, 76, 62), red, bars - 2);
    return image;
}

// The warning picture of the overwrite question: a yellow triangle with "!".
QImage WarningIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 32.0, size / 32.0);
    QPainterPath triangle;
    triangle.moveTo(16, 2.5);
    triangle.lineTo(30, 28.5);
    triangle.lineTo(2, 28.5);
    triangle.closeSubpath();
    painter.setPen(QPen(QColor(0x7a, 0x4a, 0x00), size <= 16 ? 2.0 : 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QLinearGradient fill(0, 2, 0, 29);
    fill.setColorAt(0, QColor(0xff, 0xe0, 0x4d));
    fill.setColorAt(1, QColor(0xf5, 0xb0, 0x00));
    painter.setBrush(fill);
    painter.drawPath(triangle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x20, 0x20, 0x20));
    painter.drawRoundedRect(QRectF(14.3, 10, 3.4, 11), 1.5, 1.5);
    painter.drawEllipse(QRectF(14.2, 22.3, 3.6, 3.6));
    return image;
}

// The header strip: blank, an empty check box, a checked one, on magenta (transparent).
QImage HeaderStrip(int scale)
{
    return Render(QSize(48, 16), scale, [](QPainter& painter) {
        painter.fillRect(0, 0, 48, 16, Qt::magenta);
        for (int box = 1; box <= 2; ++box) {
            const QRect r(box * 16 + 2, 2, 12, 12);
            painter.fillRect(r, kShadow);
            painter.fillRect(r.adjusted(1, 1, -1, -1), Qt::white);
        }
        FillPattern(painter, {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."},
                    QPoint(36, 4), kInk);
    });
}

}  // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_pictures FOLDER\n");
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral(".")))
        return 1;

    const QSize buttonSize(44, 25);
    auto folderWith = [](const QString& letters) {
        return [letters](QPainter& painter) {
            DrawFolder(painter, QPoint(2, 4));
            DrawText(painter, letters, QPoint(41 - TextWidth(letters), 11), kLetters);
        };
    };
    const ButtonPicture buttons[] = {
        {QStringLiteral("OPEN1"), buttonSize, folderWith(QStringLiteral("Src")), false},
        {QStringLiteral("OPEN2"), buttonSize, folderWith(QStringLiteral("Dest")), false},
        {QStringLiteral("CLEARALL"), buttonSize,
         [](QPainter& painter) {
             DrawListWindow(painter, QPoint(3, 5));
             DrawText(painter, QStringLiteral("Clr All"), QPoint(41 - TextWidth(QStringLiteral("Clr All")), 9), kLetters);
         },
         false},
        {QStringLiteral("MODE"), QSize(25, 22), [](QPainter& painter) { DrawModeMarks(painter, QPoint(4, 2)); }, true},
    };
    bool ok = true;
    for (const ButtonPicture& picture : buttons)
        ok = ok && SaveButtonPictures(folder, picture);
    for (int size : {16, 32, 48, 256})
        ok = ok && Save(AppIcon(size), folder.filePath(QStringLiteral("app-%1.png").arg(size)));
    for (int size : {16, 32})
        ok = ok && Save(WarningIcon(size), folder.filePath(QStringLiteral("warning-%1.png").arg(size)));
    ok = ok && SaveBothSizes(folder, QStringLiteral("header"), HeaderStrip);
    return ok ? 0 : 1;
}

// Renders one of our SVG drawings to PNG files, each at a scale and with a treatment:
//   draw_pictures SOURCE.svg TREATMENT SCALE OUTPUT.png [TREATMENT SCALE OUTPUT.png]...
// The drawing's own size is its size at scale 1. The drawings put their edges on whole
// pixels at that size, so they stay crisp at 1x and 2x. An element of class "at-1x" is drawn
// only at scale 1 and one of class "at-2x" only at larger scales: type made of whole pixels
// at 1x would look coarse doubled, and finer type would blur at 1x.
//
// Treatments:
//   plain     the drawing on transparency
//   greyed    the drawing faded to grey: a disabled button on the style's own face
//   raised    on a classic raised button face
//   sunken    on a classic pressed face, the drawing one pixel right and down
//   framed    on a classic face inside the default button's black frame
//   embossed  on a classic raised face, the drawing's ink etched in: a disabled button

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

enum class Treatment { Plain, Greyed, Raised, Sunken, Framed, Embossed };

std::optional<Treatment> TreatmentNamed(const QString& name)
{
    static const std::pair<const char*, Treatment> names[] = {
        {"plain", Treatment::Plain},   {"greyed", Treatment::Greyed}, {"raised", Treatment::Raised},
        {"sunken", Treatment::Sunken}, {"framed", Treatment::Framed}, {"embossed", Treatment::Embossed},
    };
    for (const auto& [text, treatment] : names) {
        if (name == QLatin1String(text))
            return treatment;
    }
    return std::nullopt;
}

// ---- The classic button face: the grey bevel of the classic look, line by line -------

const QColor kFace(0xd4, 0xd0, 0xc8);
const QColor kHighlight(0xff, 0xff, 0xff);
const QColor kLight(0xe8, 0xe6, 0xe1);
const QColor kShadow(0x80, 0x80, 0x80);
const QColor kDarkShadow(0x40, 0x40, 0x40);

void Bevel(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    painter.fillRect(r.left(), r.top(), r.width() - 1, 1, topLeft);
    painter.fillRect(r.left(), r.top(), 1, r.height() - 1, topLeft);
    painter.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
    painter.fillRect(r.right(), r.top(), 1, r.height(), bottomRight);
}

// Paints the face in the drawing's own units; the painter carries the scale.
void PaintFace(QPainter& painter, const QSize& size, Treatment treatment)
{
    const QRect all(QPoint(0, 0), size);
    painter.fillRect(all, kFace);
    switch (treatment) {
    case Treatment::Sunken:
        Bevel(painter, all, kDarkShadow, kDarkShadow);
        Bevel(painter, all.adjusted(1, 1, -1, -1), kShadow, kShadow);
        break;
    case Treatment::Framed:
        Bevel(painter, all, Qt::black, Qt::black);
        Bevel(painter, all.adjusted(1, 1, -1, -1), kHighlight, kDarkShadow);
        Bevel(painter, all.adjusted(2, 2, -2, -2), kLight, kShadow);
        break;
    default:
        Bevel(painter, all, kHighlight, kDarkShadow);
        Bevel(painter, all.adjusted(1, 1, -1, -1), kLight, kShadow);
        break;
    }
}

// ---- Variants of the drawing --------------------------------------------------------

// The drawing's ink in one colour: its dark lines and marks, not its light fills, as a
// classic disabled button etches them.
QImage Ink(const QImage& drawing, const QColor& colour)
{
    QImage ink = drawing.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < ink.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(ink.scanLine(y));
        for (int x = 0; x < ink.width(); ++x) {
            const int darkness = std::min(255, 2 * (255 - qGray(line[x])));
            line[x] = qRgba(colour.red(), colour.green(), colour.blue(), qAlpha(line[x]) * darkness / 255);
        }
    }
    return ink;
}

// Grey of each pixel's brightness, squeezed towards the middle and half transparent, so
// that a disabled picture recedes on light and on dark button faces alike.
QImage Greyed(const QImage& drawing)
{
    QImage out = drawing.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int grey = 96 + qGray(line[x]) * 3 / 8;
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) / 2);
        }
    }
    return out;
}

QImage OnFace(const QImage& drawing, int scale, Treatment treatment)
{
    QImage out(drawing.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&out);
    painter.scale(scale, scale);
    PaintFace(painter, drawing.size() / scale, treatment);
    painter.resetTransform();
    switch (treatment) {
    case Treatment::Sunken: painter.drawImage(scale, scale, drawing); break;
    case Treatment::Embossed:
        // Etched: the ink in white one pixel down and right, then in grey over it.
        painter.drawImage(scale, scale, Ink(drawing, kHighlight));
        painter.drawImage(0, 0, Ink(drawing, kShadow));
        break;
    default: painter.drawImage(0, 0, drawing); break;
    }
    return out;
}

QImage Treated(const QImage& drawing, int scale, Treatment treatment)
{
    switch (treatment) {
    case Treatment::Plain: return drawing;
    case Treatment::Greyed: return Greyed(drawing);
    default: return OnFace(drawing, scale, treatment);
    }
}

// The drawing as it is drawn at the scale: without the elements meant for the other scales.
QByteArray ForScale(const QByteArray& drawing, int scale)
{
    const QString other = scale == 1 ? QStringLiteral("at-2x") : QStringLiteral("at-1x");
    QByteArray kept;
    QXmlStreamReader reader(drawing);
    QXmlStreamWriter writer(&kept);
    int skipping = 0;  // depth inside an element of the other scales
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()
            && (skipping > 0 || reader.attributes().value(QStringLiteral("class")).split(u' ').contains(other))) {
            ++skipping;
            continue;
        }
        if (reader.isEndElement() && skipping > 0) {
            --skipping;
            continue;
        }
        if (skipping == 0)
            writer.writeCurrentToken(reader);
    }
    return reader.hasError() ? QByteArray() : kept;
}

QImage Render(QSvgRenderer& svg, int scale)
{
    QImage image(svg.defaultSize() * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter, QRectF(image.rect()));
    return image;
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: draw_pictures SOURCE.svg TREATMENT SCALE OUTPUT.png [TREATMENT SCALE OUTPUT.png]...\n"
                 "treatments: plain greyed raised sunken framed embossed; scales 1 to 4\n");
    return 2;
}

}  // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 4 || (args.size() - 1) % 3 != 0)
        return Usage();
    QFile file(args[0]);
    const QByteArray drawing = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    for (qsizetype i = 1; i < args.size(); i += 3) {
        const std::optional<Treatment> treatment = TreatmentNamed(args[i]);
        bool isNumber = false;
        const int scale = args[i + 1].toInt(&isNumber);
        if (!treatment || !isNumber || scale < 1 || scale > 4)
            return Usage();
        QSvgRenderer svg(ForScale(drawing, scale));
        if (!svg.isValid() || svg.defaultSize().isEmpty()) {
            std::fprintf(stderr, "draw_pictures: %s is no SVG drawing\n", qPrintable(args[0]));
            return 1;
        }
        const QImage picture = Treated(Render(svg, scale), scale, *treatment);
        if (!picture.convertToFormat(QImage::Format_ARGB32).save(args[i + 2], "PNG")) {
            std::fprintf(stderr, "draw_pictures: cannot write %s\n", qPrintable(args[i + 2]));
            return 1;
        }
    }
    return 0;
}

#pragma once

#include "components/Contrast.h"
#include "components/PPToolTip.h"
#include "components/TooltipMarkup.h"

#include <QImage>
#include <QStringList>

#include <algorithm>
#include <vector>

// What of a shown card reads too faintly: each colour its mark-up draws text or rules in, held
// (WCAG 2.x) to 3:1 when it is a large bold heading or a rule and to 4.5:1 when it is text of
// the body's size, against the card's shading in the rows where it is drawn. The shading changes
// only from row to row: the background of a row is its pixel left of the text, inside the edge.
// image is the card as drawn (CPPToolTip::grab), markup its text. Empty: every colour reads.
inline QStringList UnreadableCardColours(const QImage& image, const QString& markup)
{
    struct Held {
        QColor colour;
        double minimum;
    };
    std::vector<Held> held;
    const auto hold = [&](const QColor& colour, double minimum) {
        const auto same = std::find_if(held.begin(), held.end(), [&](const Held& h) { return h.colour == colour; });
        if (same == held.end())
            held.push_back({colour, minimum});
        else
            same->minimum = std::max(same->minimum, minimum);
    };
    const qreal bodyPoints = MarkupBodyFont().pointSizeF();
    for (const MarkupLine& line : ParseMarkup(markup)) {
        if (line.rule.isValid())
            hold(line.rule, 3.0);
        for (const MarkupRun& run : line.runs)
            hold(run.colour, run.font.bold() && run.font.pointSizeF() > bodyPoints ? 3.0 : 4.5);
    }
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    const int backgroundX = qRound((CPPToolTip::kEdge + CPPToolTip::kMargin) / 2.0 * image.devicePixelRatio());
    QStringList faults;
    for (const Held& h : held) {
        int drawn = 0;
        double lowest = 21;
        for (int y = 0; y < pixels.height(); ++y) {
            const QColor background = pixels.pixelColor(backgroundX, y);
            for (int x = backgroundX + 1; x < pixels.width(); ++x) {
                if (pixels.pixel(x, y) != h.colour.rgb())
                    continue;
                ++drawn;
                lowest = std::min(lowest, ContrastRatio(h.colour, background));
            }
        }
        if (drawn == 0)
            faults << QStringLiteral("%1 is never drawn whole").arg(h.colour.name());
        else if (lowest < h.minimum)
            faults << QStringLiteral("%1 reads at %2:1, below %3:1")
                          .arg(h.colour.name())
                          .arg(lowest, 0, 'f', 2)
                          .arg(h.minimum);
    }
    return faults;
}

#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <vector>

// The small mark-up of the rich tooltip: <td>, <center>, <h2>, <h3>, <br>, <hr color=...>,
// <b>, <i>; a newline character breaks the line as <br> does, and a rule takes a line of its own.
struct MarkupRun {
    QString text;
    QFont font;
    QColor colour;
};

struct MarkupLine {
    std::vector<MarkupRun> runs;
    bool centred = false;
    QColor rule;  // valid: the line is a horizontal rule of this colour
};

std::vector<MarkupLine> ParseMarkup(const QString& markup);

// The text of the mark-up as a screen reader says it: a line a line, without rules or empty lines.
QString MarkupPlainText(const QString& markup);

// text as it is, for a card: "&", "<" and ">" as entities, so that a file name is never
// taken for mark-up.
QString EscapeMarkup(QString text);

// The default styles: body 10 pt Verdana black; h2 13 pt Verdana bold, h3 12 pt Arial bold, both
// a dark orange (#b86e00).
QFont MarkupBodyFont();

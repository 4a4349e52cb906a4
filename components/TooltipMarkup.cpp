/*
 * Turns a tooltip's mark-up into lines of styled runs, and into plain text. ParseMarkup hands the
 * string to a fresh Parser, which cuts it at tags and newlines: a tag changes the running state
 * (bold, italic, centring, heading), and a piece of text becomes a run holding the font and colour
 * that state gives at that moment. MarkupPlainText uses the same parse, so it reads the very text
 * of those runs. EscapeMarkup is the counterpart of DecodeEntities for "&", "<" and ">".
 */
#include "components/TooltipMarkup.h"

#include <QRegularExpression>

namespace {

// The orange of #ff9900, darkened until a heading reads at 3:1 on the card's pale shading,
// its darker streaks included.
const QColor kHeadingColour(0xb8, 0x6e, 0x00);

QFont NamedFont(const QString& family, qreal points, bool bold)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The attribute colour=... of a tag (HTML colour names), or green when it names none.
QColor RuleColour(const QString& tag)
{
    static const QRegularExpression colour(QStringLiteral("color\\s*=\\s*\"?([#\\w]+)\"?"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = colour.match(tag);
    const QColor named = match.hasMatch() ? QColor::fromString(match.captured(1)) : QColor();
    // A line counts as a rule when its colour is valid, so a missing or unknown name must still
    // give a valid one.
    return named.isValid() ? named : QColor(0x00, 0x80, 0x00);
}

QString DecodeEntities(QString text)
{
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    // Decoded last, so that "&amp;lt;" gives the literal "&lt;"; decoded first, it would end up as
    // "<".
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

class Parser {
public:
    std::vector<MarkupLine> Parse(const QString& markup)
    {
        qsizetype at = 0;
        while (at < markup.size()) {
            const QChar c = markup.at(at);
            if (c == u'<') {
                const qsizetype end = markup.indexOf(u'>', at);
                // With no closing bracket, the rest of the string is kept as text, its "<"
                // included and its entities undecoded.
                if (end < 0) {
                    Text(markup.mid(at));
                    break;
                }
                Tag(markup.mid(at + 1, end - at - 1).trimmed());
                at = end + 1;
            } else if (c == u'\n') {
                Break();
                ++at;
            } else {
                qsizetype end = at;
                while (end < markup.size() && markup.at(end) != u'<' && markup.at(end) != u'\n')
                    ++end;
                // Entities are decoded after the cut at tags, so an escaped "<" cannot open one.
                Text(DecodeEntities(markup.mid(at, end - at)));
                at = end;
            }
        }
        // An empty last line is dropped: "a\n" gives one line, while "a\n\nb" gives three, the
        // middle one empty.
        if (!m_line.runs.empty() || m_line.rule.isValid())
            m_lines.push_back(m_line);
        return m_lines;
    }

private:
    // Unknown tags, td among them, are skipped without a trace. Bold, italic and centring count
    // their nesting depth; the clamp at 0 keeps a stray closing tag from cancelling a later
    // opening one.
    void Tag(const QString& tag)
    {
        const QString name = tag.section(u' ', 0, 0).toLower();
        const bool closing = name.startsWith(u'/');
        const QString bare = closing ? name.mid(1) : name;
        const int change = closing ? -1 : 1;
        if (bare == u"br") {
            Break();
        } else if (bare == u"hr") {
            // A rule takes a line of its own.
            if (!m_line.runs.empty() || m_line.rule.isValid())
                Break();
            m_line.rule = RuleColour(tag);
        } else if (bare == u"center") {
            m_centre = std::max(0, m_centre + change);
            // Centring belongs to a whole line, so a line that already has text keeps what it
            // began with.
            if (m_line.runs.empty())
                m_line.centred = m_centre > 0;
        } else if (bare == u"b") {
            m_bold = std::max(0, m_bold + change);
        } else if (bare == u"i") {
            m_italic = std::max(0, m_italic + change);
        } else if (bare == u"h2" || bare == u"h3") {
            // Headings do not nest: either closing tag returns to body text.
            m_heading = closing ? 0 : bare.at(1).digitValue();
        }
    }

    void Text(const QString& text)
    {
        if (text.isEmpty())
            return;
        if (m_line.rule.isValid()) {
            // Blanks beside a rule show nothing; other text goes on the line below it.
            if (text.trimmed().isEmpty())
                return;
            Break();
        }
        QFont font = m_heading == 2   ? NamedFont(QStringLiteral("Verdana"), 13, true)
                     : m_heading == 3 ? NamedFont(QStringLiteral("Arial"), 12, true)
                                      : MarkupBodyFont();
        if (m_bold > 0)
            font.setBold(true);
        if (m_italic > 0)
            font.setItalic(true);
        if (m_line.runs.empty())
            m_line.centred = m_centre > 0;
        m_line.runs.push_back({text, font, m_heading ? kHeadingColour : QColor(Qt::black)});
    }

    void Break()
    {
        m_lines.push_back(m_line);
        m_line = MarkupLine{};
        m_line.centred = m_centre > 0;
    }

    std::vector<MarkupLine> m_lines;
    MarkupLine m_line;
    int m_centre = 0;
    int m_bold = 0;
    int m_italic = 0;
    int m_heading = 0;
};

}  // namespace

QFont MarkupBodyFont()
{
    return NamedFont(QStringLiteral("Verdana"), 10, false);
}

std::vector<MarkupLine> ParseMarkup(const QString& markup)
{
    return Parser().Parse(markup);
}

QString EscapeMarkup(QString text)
{
    // The ampersand goes first, or those of the new "&lt;" and "&gt;" would be escaped again.
    text.replace(u'&', QLatin1String("&amp;"));
    text.replace(u'<', QLatin1String("&lt;"));
    text.replace(u'>', QLatin1String("&gt;"));
    return text;
}

// For example, "<h2>a</h2><hr> <br>b" gives "a\nb": the rule's line has no runs and adds nothing.
QString MarkupPlainText(const QString& markup)
{
    QStringList lines;
    for (const MarkupLine& line : ParseMarkup(markup)) {
        QString text;
        for (const MarkupRun& run : line.runs)
            text += run.text;
        if (!text.trimmed().isEmpty())
            lines << text.trimmed();
    }
    return lines.join(u'\n');
}

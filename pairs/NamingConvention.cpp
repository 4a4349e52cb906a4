/*
 * Keeps the one table of naming conventions and converts a choice of them from and to text. A
 * row's index in the table is also its ConventionRow value and its place in a ConventionChoice, so
 * the table and the enum must change together. Parsing, the key list and the forms text read the
 * table by that order.
 */
#include "pairs/NamingConvention.h"

#include <algorithm>

const std::array<NamingConvention, kConventionCount>& NamingConventions()
{
    // Built on first use, then shared. A row too few would still compile and leave a blank Pair
    // entry at the end.
    static const std::array<NamingConvention, kConventionCount> table{{
        {QStringLiteral("*.L/.R"), QT_TRANSLATE_NOOP("NamingConvention", "Example.L.Wav, Example.R.Wav"),
         QStringLiteral(".L"), QStringLiteral(".R"), true, ConventionKind::Pair, QStringLiteral("dot")},
        {QStringLiteral("* L/ R"), QT_TRANSLATE_NOOP("NamingConvention", "Example L.Wav, Example R.Wav"),
         QStringLiteral(" L"), QStringLiteral(" R"), true, ConventionKind::Pair, QStringLiteral("blank")},
        {QStringLiteral("*.C/.LFE/.Ls/.Rs"),
         QT_TRANSLATE_NOOP("NamingConvention",
                           "Mix.C.wav or Mix C.wav; L, R, C, LFE, Ls, Rs, Lss, Rss, Lsr, Rsr, S, Cs, Lc, Rc"),
         {},
         {},
         true,
         ConventionKind::Surround,
         QStringLiteral("surround")},
        {QStringLiteral("*_1/_2/_3"),
         QT_TRANSLATE_NOOP("NamingConvention", "T01_1.WAV, T01_2.WAV, T01_3.WAV"),
         {},
         {},
         true,
         ConventionKind::Tracks,
         QStringLiteral("tracks")},
        {QStringLiteral("*_Tr1/_Tr2"),
         QT_TRANSLATE_NOOP("NamingConvention", "S01-T001_Tr1.wav, S01-T001_Tr2.wav"),
         {},
         {},
         true,
         ConventionKind::Tracks,
         QStringLiteral("tr")},
    }};
    return table;
}

const QStringList& ConventionSuffixes()
{
    static const QStringList suffixes = [] {
        QStringList list;
        for (const NamingConvention& convention : NamingConventions()) {
            // ConventionOf halves an index in this list to get the table row: " R" is at 3, and 3
            // / 2 gives kBlankPair. So the pair rows must stay first in the table.
            if (convention.kind == ConventionKind::Pair)
                list << convention.leftSuffix << convention.rightSuffix;
        }
        return list;
    }();
    return suffixes;
}

ConventionChoice AllConventions()
{
    ConventionChoice all;
    all.fill(true);
    return all;
}

std::optional<ConventionChoice> ParseConventionKeys(const QString& list)
{
    // All false, so an empty list gives a choice with nothing in force, not a failure.
    ConventionChoice choice{};
    for (const QString& part : list.split(u',')) {
        const QString key = part.trimmed();
        // Stray commas do no harm: "dot,,surround," reads as "dot,surround".
        if (key.isEmpty())
            continue;
        const auto& table = NamingConventions();
        const auto found = std::find_if(table.begin(), table.end(), [&](const NamingConvention& convention) {
            return convention.key.compare(key, Qt::CaseInsensitive) == 0;
        });
        // One unknown key rejects the whole list, known keys included.
        if (found == table.end())
            return std::nullopt;
        choice[size_t(found - table.begin())] = true;
    }
    return choice;
}

QString ConventionKeyList()
{
    QStringList keys;
    for (const NamingConvention& convention : NamingConventions())
        keys << convention.key;
    // ParseConventionKeys trims each part, so it can read this text back.
    return keys.join(QStringLiteral(", "));
}

QString ConventionFormsText(const ConventionChoice& conventions)
{
    QStringList forms;
    for (size_t row = 0; row < conventions.size(); ++row) {
        if (conventions[row])
            forms << NamingConventions().at(row).text;
    }
    return forms.join(QStringLiteral(", "));
}

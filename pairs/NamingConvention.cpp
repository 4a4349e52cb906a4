#include "pairs/NamingConvention.h"

const std::array<NamingConvention, 2>& NamingConventions()
{
    static const std::array<NamingConvention, 2> table{{
        {QStringLiteral("*.L/.R"), QT_TRANSLATE_NOOP("NamingConvention", "Example.L.Wav, Example.R.Wav"),
         QStringLiteral(".L"), QStringLiteral(".R"), true},
        {QStringLiteral("* L/ R"), QT_TRANSLATE_NOOP("NamingConvention", "Example L.Wav, Example R.Wav"),
         QStringLiteral(" L"), QStringLiteral(" R"), true},
    }};
    return table;
}

const QStringList& ConventionSuffixes()
{
    static const QStringList suffixes = [] {
        QStringList list;
        for (const NamingConvention& convention : NamingConventions())
            list << convention.leftSuffix << convention.rightSuffix;
        return list;
    }();
    return suffixes;
}

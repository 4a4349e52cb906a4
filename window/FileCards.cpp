#include "window/FileCards.h"

#include "components/TooltipMarkup.h"
#include "pairs/InvalidReason.h"
#include "pairs/PathText.h"
#include "platform/PathBytes.h"
#include "run/Sizes.h"
#include "window/RunResults.h"

#include <QCoreApplication>

namespace {

// The cards' texts are translated in one context.
struct FileCards {
    Q_DECLARE_TR_FUNCTIONS(FileCards)
};

// The format as the row read it: an extensible header names none.
QString FormatName(int formatTag)
{
    switch (formatTag) {
    case 1: return FileCards::tr("PCM");
    case 3: return FileCards::tr("IEEE Floating Point");
    default: return {};
    }
}

// A name or reason as the card shows it: its control characters as marks, not line breaks.
QString Name(const QString& name)
{
    return EscapeMarkup(platform::VisibleText(name));
}

// "Sample Rate: 48,000 Hz" and "Resolution: 24 bit PCM": every card says a format in these words.
QString FormatLines(std::uint32_t sampleRate, int bits, int formatTag)
{
    return FileCards::tr("Sample Rate: %1 Hz<br>Resolution: %2 bit %3")
        .arg(FormatNumber(std::int64_t(sampleRate)), QString::number(bits), FormatName(formatTag));
}

// The rate and resolution of the row's samples; each half's own where they differ, none where
// a half has no format to tell.
QString PairFormat(const PairEntry& row)
{
    if (row.m_nSampleRate > 0)
        return FormatLines(std::uint32_t(row.m_nSampleRate), row.m_nBitsPerSample, row.m_nFormatTag);
    const WaveInfo& left = row.m_leftInfo;
    const WaveInfo& right = row.m_rightInfo;
    if (!row.m_bLeftFound || !row.m_bRightFound || left.sampleRate == 0 || right.sampleRate == 0)
        return {};
    return FileCards::tr("Sample Rate: left %1 Hz, right %2 Hz<br>Resolution: left %3 bit %4, right %5 bit %6")
        .arg(FormatNumber(std::int64_t(left.sampleRate)), FormatNumber(std::int64_t(right.sampleRate)),
             QString::number(left.bitsPerSample), FormatName(left.effectiveTag), QString::number(right.bitsPerSample),
             FormatName(right.effectiveTag));
}

QString PairCard(const PairEntry& row, const QString& left, const QString& right)
{
    return FileCards::tr(
               "<td><center><h2>Source Files</h2></center><br><hr color=green><br>\n  Left: %1 \nRight: "
               "%2<br>\n%3</td>")
        .arg(left, right, PairFormat(row));
}

// A set's members, each with its stem or track and its size, and the format of the first as
// its samples are, extensible header or not.
QString SetCard(const PairEntry& row)
{
    QStringList members;
    for (const SetMember& member : row.m_arrMembers)
        members << FileCards::tr("%1: %2 (%3 bytes)")
                       .arg(Name(MemberLabel(row, member)), Name(member.name),
                            FormatNumber(std::int64_t(member.info.dataSize)));
    const WaveInfo first = row.m_arrMembers.empty() ? WaveInfo{} : row.m_arrMembers.front().info;
    // One line a member, as the pair's card has one a half.
    return FileCards::tr("<td><center><h2>Source Files</h2></center><br><hr color=green><br>\n%1<br>\n%2</td>")
        .arg(members.join(u'\n'), FormatLines(first.sampleRate, first.bitsPerSample, first.effectiveTag));
}

// A split's source and the monos it writes, each with its stem or track.
QString SplitCard(const PairEntry& row)
{
    QStringList monos;
    for (const MonoFile& mono : row.m_arrMonos)
        monos << FileCards::tr("%1: %2").arg(Name(MonoLabel(mono)), Name(mono.name));
    if (monos.isEmpty())
        monos << FileCards::tr("<i>(none)</i>");
    const WaveInfo& info = row.m_splitInfo;
    return FileCards::tr(
               "<td><center><h2>Source File</h2></center><br><hr color=green><br>\n%1: %2 channels<br>\nSplit "
               "into:\n%3<br>\n%4</td>")
        .arg(Name(FileNameOf(row.m_strSourcePath)), QString::number(info.channels), monos.join(u'\n'),
             FormatLines(info.sampleRate, info.bitsPerSample, info.effectiveTag));
}

QString NoConventionCard()
{
    return FileCards::tr(
        "<td><center><h2>Source Files</h2></center><br><hr color=green><br>\n<b>Invalid "
        "convention!</b>\n\nNo matching files found.</td>");
}

QString Card(const PairEntry& row)
{
    const QString missing = FileCards::tr("<i>(none found)</i>");
    if (row.m_bSplit)
        return SplitCard(row);
    if (row.m_bSizeMismatch && !row.m_bMatchesConvention)
        return NoConventionCard();
    if (row.m_bSizeMismatch) {
        return FileCards::tr(
                   "<td><center><h2>Source Files</h2></center><br><hr color=green><br>\n  Left: %1 \nRight: "
                   "%2<br>\n%3</center><br><hr color=green><br><b>Data size "
                   "mismatch!</b>\n\n  Left: %4 bytes\nRight: %5 bytes\n\nThe data will be extended to make "
                   "them equal!</td>")
            .arg(Name(row.m_strLeftName), Name(row.m_strRightName), PairFormat(row),
                 FormatNumber(std::int64_t(row.m_nLeftDataSize)), FormatNumber(std::int64_t(row.m_nRightDataSize)));
    }
    if (!row.m_bMatchesConvention)
        return NoConventionCard();
    if (row.IsSet())
        return SetCard(row);
    if (row.m_bLeftFound == row.m_bRightFound)
        return PairCard(row, Name(row.m_strLeftName), Name(row.m_strRightName));
    if (row.m_bLeftFound)
        return PairCard(row, Name(row.m_strLeftName), missing);
    return PairCard(row, missing, Name(row.m_strRightName));
}

}  // namespace

QString HintCard()
{
    return FileCards::tr(
        "<td><center><h3>New file list</h3></center><br><hr color=green><br>Place over a file name for "
        "details.</td>");
}

QString FileDetailCard(const PairEntry& row, const RowResult& result)
{
    QString card = Card(row);
    QString lines;
    // The reason is what tells the user what is wrong with such a row.
    if (!row.m_bValid)
        lines += u'\n' + FileCards::tr("Source invalid: ") + Name(DescribeInvalidRow(row));
    // The recording's start, scene and take, which its stereo file keeps.
    if (const QString take = DescribeTake(row); !take.isEmpty())
        lines += u'\n' + Name(take);
    // What a half's header lacked, and what was taken in its place.
    for (const QString& note : DescribeRowNotes(row))
        lines += u'\n' + Name(note);
    if (const QString outcome = ResultLine(result); !outcome.isEmpty())
        lines += QStringLiteral("\n<b>") + Name(outcome) + QStringLiteral("</b>");
    card.insert(card.lastIndexOf(QLatin1String("</td>")), lines);
    return card;
}

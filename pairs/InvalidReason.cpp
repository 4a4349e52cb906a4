/*
 * Turns what a row already holds about its files into sentences for the user: why it cannot be
 * processed, what a valid one leaves out or loses, and which recording it is. An invalid row goes
 * through a fixed cascade, from split to name to set or pair and last to the facts of the files,
 * and the first test that applies returns its text. An empty string or list means there is nothing
 * to say, and the functions here rely on that when they call one another. The row is only read, so
 * its partners and their facts must have been gathered before.
 */
#include "pairs/InvalidReason.h"

#include "pairs/MemberName.h"
#include "pairs/PathText.h"
#include "platform/NumberText.h"
#include "wave/Bext.h"
#include "wave/Ixml.h"
#include "wave/Timecode.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Translators see this file's texts under this name.
struct InvalidReasonText {
    Q_DECLARE_TR_FUNCTIONS(InvalidReasonText)
};

// Both spellings, when a partner exists twice ignoring case.
QString Ambiguity(const QString& message, const QStringList& paths)
{
    // Only the file names are shown, since the spellings differ in nothing but letter case:
    // "a_L.wav and a_l.wav" takes the place of %1 in the message.
    QStringList names;
    for (const QString& path : paths)
        names << FileNameOf(path);
    return message.arg(names.join(InvalidReasonText::tr(" and ")));
}

// A sample count as the user reads numbers.
QString Frames(const WaveInfo& info)
{
    // Whole frames only: 1,000,000 bytes at a block size of 3 are 333,333 samples, the odd byte
    // dropped. A header that was never read may have a block size of zero, which must not reach
    // the division.
    return FormatNumber(std::int64_t(info.blockAlign > 0 ? info.dataSize / info.blockAlign : 0));
}

// "time references differ (left starts at 10:00:00.000, right at 10:00:00.010)": two members
// that state different starts, by the first one's rate.
QString DifferentStarts(const QString& firstName, const WaveInfo& first, const QString& secondName,
                        const WaveInfo& second)
{
    // One rate serves both starts, so that equal sample counts always give equal texts. At 48000
    // Hz, 1,728,000,000 reads 10:00:00.000 and a start 480 samples later reads 10:00:00.010.
    const std::uint32_t rate = first.sampleRate;
    // Neither optional is tested, so this may be called only for two members that both state a
    // time reference, as after a TimeReference mismatch.
    const std::uint64_t firstStart = *BextTimeReference(first.chunks.bext);
    const std::uint64_t secondStart = *BextTimeReference(second.chunks.bext);
    QString firstText = FormatTimeOfDay(firstStart, rate);
    QString secondText = FormatTimeOfDay(secondStart, rate);
    // Less than a millisecond apart, the samples say it.
    if (firstText == secondText) {
        // Starts 10 samples apart at 48000 Hz differ by about 0.2 ms and could both read
        // 10:00:00.000, a message that would contradict itself. Both texts are replaced together,
        // so the two stay in one unit.
        firstText = InvalidReasonText::tr("sample %1").arg(firstStart);
        secondText = InvalidReasonText::tr("sample %1").arg(secondStart);
    }
    // All four texts go in with one call, so a percent sign and digit inside a file name are not
    // taken for a placeholder.
    return InvalidReasonText::tr("time references differ (%1 starts at %2, %3 at %4)")
        .arg(firstName, firstText, secondName, secondText);
}

// Why a pair's halves of these facts cannot be joined; empty when they can.
QString DescribeHalves(const WaveInfo& left, const WaveInfo& right)
{
    // CheckCompatible reports one incompatibility, so a pair with several faults is told one at a
    // time. The switch has no default, which lets a compiler warn when a new enumerator has no
    // text.
    switch (CheckCompatible(left, right)) {
    // DescribeSourceFault gives the end of a sentence, without a subject. Each caller puts its own
    // in front: "left half", "the file" or a member's name.
    case Incompatibility::LeftFault: return InvalidReasonText::tr("left half %1").arg(DescribeSourceFault(left));
    case Incompatibility::RightFault: return InvalidReasonText::tr("right half %1").arg(DescribeSourceFault(right));
    case Incompatibility::SampleRate:
        return InvalidReasonText::tr("sample rates differ (left %1 Hz, right %2 Hz)")
            .arg(left.sampleRate)
            .arg(right.sampleRate);
    case Incompatibility::BitsPerSample:
        return InvalidReasonText::tr("bits per sample differ (left %1, right %2)")
            .arg(left.bitsPerSample)
            .arg(right.bitsPerSample);
    case Incompatibility::FormatTag:
        return InvalidReasonText::tr("sample formats differ (left %1, right %2)")
            .arg(SampleFormatName(left.effectiveTag), SampleFormatName(right.effectiveTag));
    case Incompatibility::SampleRateTooHigh:
        return InvalidReasonText::tr("sample rate %1 Hz is too high for a WAV header").arg(left.sampleRate);
    case Incompatibility::TimeReference:
        return DifferentStarts(InvalidReasonText::tr("left"), left, InvalidReasonText::tr("right"), right);
    case Incompatibility::None: break;
    }
    // Reached for None alone. DescribePairNotInForce takes the empty text as "these halves would
    // join".
    return {};
}

// A surround set of no stem but a left and a right one: every such stem's name is a pair
// convention's, which would have made it a pair had it been in force. Says that convention, then
// what the pair itself would be refused for; empty for a set with any other stem. The members
// stand in channel order: left, then right.
QString DescribePairNotInForce(const PairEntry& row)
{
    const std::vector<SetMember>& members = row.m_arrMembers;
    const auto isHalf = [](const SetMember& member) { return member.role == u"L" || member.role == u"R"; };
    // all_of is true for an empty list, so emptiness is tested on its own; without that, front()
    // and back() below would be called on no members.
    if (members.empty() || !std::all_of(members.begin(), members.end(), isHalf))
        return {};
    // The choice must be all conventions, not the row's own, which lacks the very one looked for.
    // ConventionOf gives a negative number when nothing fits, and the cast would turn that into a
    // huge index, so the name must fit some convention here.
    const NamingConvention& pair = NamingConventions().at(size_t(ConventionOf(row.m_strSourcePath, AllConventions())));
    const QString cause = InvalidReasonText::tr("named by the %1 convention, which is not in force").arg(pair.text);
    QString fault;
    // With one half missing, the member that was found tells which: if it is "L", the missing file
    // is the right half. The halves are compared only when nothing is missing, as front() and
    // back() would otherwise be the same file.
    if (!row.m_arrMissingMembers.isEmpty())
        fault = (members.front().role == u"L" ? InvalidReasonText::tr("right half %1 not found")
                                              : InvalidReasonText::tr("left half %1 not found"))
                    .arg(row.m_arrMissingMembers.front());
    else
        fault = DescribeHalves(members.front().info, members.back().info);
    // The convention comes first because turning it on is the first step; the fault after it is
    // what would still stop the pair then.
    return fault.isEmpty() ? cause : InvalidReasonText::tr("%1; %2").arg(cause, fault);
}

QString DescribeInvalidSet(const PairEntry& row)
{
    // ShapeOf fills these with indexes into m_arrMembers; they are used for PositionTaken alone.
    int first = 0;
    int second = 0;
    // The set's shape is judged before its files' facts: comparing formats says little while a
    // member is missing, ambiguous or no part of the recording.
    switch (ShapeOf(row, &first, &second)) {
    case SetShape::Ambiguous:
        return Ambiguity(InvalidReasonText::tr("a member is ambiguous: both %1 exist"), row.m_arrMemberSpellings);
    case SetShape::MemberMissing:
        // Two stems that are really a pair would otherwise be told as an incomplete surround set.
        // An empty answer means that the set has some other stem, and the general text follows.
        if (QString pair = DescribePairNotInForce(row); !pair.isEmpty())
            return pair;
        return row.m_nConvention == kSurround
                   ? InvalidReasonText::tr("%1 not found: a surround set needs its left and right stems")
                         .arg(row.m_arrMissingMembers.front())
                   : InvalidReasonText::tr("%1 not found").arg(row.m_arrMissingMembers.front());
    case SetShape::OnlyPair: return DescribePairNotInForce(row);
    case SetShape::OneTrack:
        return InvalidReasonText::tr("named like a recorder's track, but no other track of its take was found");
    case SetShape::NotOneRecording:
        return InvalidReasonText::tr(
            "named like a recorder's tracks, but nothing shows they are one recording: no "
            "iXML names them one take, and no two share format, length and start");
    case SetShape::PositionTaken:
        return InvalidReasonText::tr("%1 and %2 would play at the same speaker position")
            .arg(row.m_arrMembers[size_t(first)].name, row.m_arrMembers[size_t(second)].name);
    case SetShape::Complete: break;
    }
    // Kept in a local because the references to member and other below point into it.
    const std::vector<WaveInfo> facts = row.SourceFacts();
    const SetMismatch mismatch = CheckSet(facts);
    // A negative index is CheckSet's sign that it found no mismatch.
    if (mismatch.member < 0)
        return {};
    // CheckSet's indexes are used on both the facts and m_arrMembers, so SourceFacts must list the
    // sources in the members' order. The other index is used before the kind is looked at, so it
    // has to be in range for each kind, even MemberFault, whose text leaves it out.
    const QString name = row.m_arrMembers[size_t(mismatch.member)].name;
    const QString otherName = row.m_arrMembers[size_t(mismatch.other)].name;
    const WaveInfo& member = facts[size_t(mismatch.member)];
    const WaveInfo& other = facts[size_t(mismatch.other)];
    switch (mismatch.kind) {
    case SetMismatch::Kind::MemberFault: return InvalidReasonText::tr("%1 %2").arg(name, DescribeSourceFault(member));
    case SetMismatch::Kind::SampleRate:
        // The member compared against is named first, the one that departs from it second. With
        // other 0 at 48000 Hz and member 1 at 44100 Hz, the text gives member 0 and 48000, then
        // member 1 and 44100.
        return InvalidReasonText::tr("sample rates differ (%1 %2 Hz, %3 %4 Hz)")
            .arg(otherName)
            .arg(other.sampleRate)
            .arg(name)
            .arg(member.sampleRate);
    case SetMismatch::Kind::BitsPerSample:
        return InvalidReasonText::tr("bits per sample differ (%1 %2, %3 %4)")
            .arg(otherName)
            .arg(other.bitsPerSample)
            .arg(name)
            .arg(member.bitsPerSample);
    case SetMismatch::Kind::FormatTag:
        return InvalidReasonText::tr("sample formats differ (%1 %2, %3 %4)")
            .arg(otherName, SampleFormatName(other.effectiveTag), name, SampleFormatName(member.effectiveTag));
    case SetMismatch::Kind::Length:
        return InvalidReasonText::tr("lengths differ (%1 %2 samples, %3 %4 samples)")
            .arg(otherName, Frames(other), name, Frames(member));
    case SetMismatch::Kind::TimeReference: return DifferentStarts(otherName, other, name, member);
    case SetMismatch::Kind::TooManyChannels:
        // Each member is one mono file, so the number of facts is the number of channels.
        return InvalidReasonText::tr("%1 channels of these samples do not fit a WAV header").arg(facts.size());
    case SetMismatch::Kind::None: break;
    }
    return {};
}

}  // namespace

QString DescribeInvalidRow(const PairEntry& row)
{
    if (row.m_bValid)
        return {};
    // A split row has one source file and no halves or members, so it must be dealt with before
    // the tests that look for those.
    if (row.m_bSplit) {
        // A fault of the file itself outranks its naming. SourceUse::Split has the file judged as
        // one to be split, not as a mono half.
        if (const QString fault = DescribeSourceFault(row.m_splitInfo, SourceUse::Split); !fault.isEmpty())
            return InvalidReasonText::tr("the file %1").arg(fault);
        return InvalidReasonText::tr(
                   "no naming convention in force names its %1 channels as mono files that join again (%2)")
            .arg(row.m_nChannels)
            .arg(ConventionFormsText(row.m_conventions));
    }
    if (!row.m_bMatchesConvention) {
        // Asked before the general answers, which would say only that the name fits nothing and
        // leave the user to wonder about a file the recorder itself wrote.
        if (const std::optional<RecorderExtra> extra = RecorderExtraOf(row.m_strSourcePath)) {
            if (extra->kind == RecorderExtra::Kind::DualLevel)
                return InvalidReasonText::tr("a recorder's dual-level safety copy of track %1, not a track of its take")
                    .arg(extra->track);
            return InvalidReasonText::tr("a recorder's stereo file of tracks %1 and %2, not a track of its take")
                .arg(extra->track)
                .arg(extra->otherTrack);
        }
        // The name is tried again on a scratch row without passing the row's own choice of
        // conventions. If it matches now, that choice is what shut it out. Only the name matters,
        // so no partners are looked up.
        PairEntry underAll;
        underAll.InitFromPath(row.m_strSourcePath);
        if (underAll.m_bMatchesConvention)
            return InvalidReasonText::tr("name fits only naming conventions that are turned off");
        return InvalidReasonText::tr("name fits no naming convention in force (%1)")
            .arg(ConventionFormsText(row.m_conventions));
    }
    if (row.IsSet())
        return DescribeInvalidSet(row);
    // Spellings are tested before the found flags, so that a half present twice is told as
    // ambiguous and not as missing.
    if (row.m_arrLeftSpellings.size() > 1)
        return Ambiguity(InvalidReasonText::tr("left half is ambiguous: both %1 exist"), row.m_arrLeftSpellings);
    if (row.m_arrRightSpellings.size() > 1)
        return Ambiguity(InvalidReasonText::tr("right half is ambiguous: both %1 exist"), row.m_arrRightSpellings);
    // Must precede the two single tests, or a row lacking both halves would name only the left
    // one.
    if (!row.m_bLeftFound && !row.m_bRightFound)
        return InvalidReasonText::tr("neither %1 nor %2 found")
            .arg(FileNameOf(row.FormedLeftPath()), FileNameOf(row.FormedRightPath()));
    if (!row.m_bLeftFound)
        return InvalidReasonText::tr("left half %1 not found").arg(FileNameOf(row.FormedLeftPath()));
    if (!row.m_bRightFound)
        return InvalidReasonText::tr("right half %1 not found").arg(FileNameOf(row.FormedRightPath()));

    // Both halves are there under one spelling each, so what remains is a fault in a file or a
    // difference between the two.
    return DescribeHalves(row.m_leftInfo, row.m_rightInfo);
}

namespace {

// Each descriptive chunk comes from the first member that has one: a later member's that
// differs is not kept, and is said. labels name the members, in channel order.
QStringList DescribeChunksNotKept(const std::vector<WaveInfo>& members, const QStringList& labels)
{
    // Pointers to members let one loop compare all four kinds; another kind needs only a row here.
    // The ids are shown as they are, not translated.
    static const struct {
        QByteArray SourceChunks::*kind;
        const char* id;
    } kKinds[] = {{&SourceChunks::info, "LIST INFO"},
                  {&SourceChunks::cue, "cue"},
                  {&SourceChunks::adtl, "LIST adtl"},
                  {&SourceChunks::xmp, "_PMX"}};
    QStringList notes;
    for (const auto& kind : kKinds) {
        // Starts anew for each kind, so the cue chunk kept may be another member's than the LIST
        // INFO kept.
        int kept = -1;
        for (int i = 0; i < int(members.size()); ++i) {
            // For bodies of none, A, A and B, member 1 is the one kept, member 2 is the same and
            // passes silently, and member 3 gets a note. A member without the chunk loses nothing
            // and gets none.
            const QByteArray& body = members[size_t(i)].chunks.*kind.kind;
            if (body.isEmpty())
                continue;
            if (kept < 0)
                kept = i;
            else if (body != members[size_t(kept)].chunks.*kind.kind)
                notes << InvalidReasonText::tr("%1: its %2 chunk differs from the one kept (%3) and is not kept")
                             .arg(labels.at(i), QLatin1String(kind.id), labels.at(kept));
        }
    }
    return notes;
}

}  // namespace

QStringList DescribeUnjoined(const PairEntry& row)
{
    QStringList notes;
    // An invalid row joins nothing, so nothing can be left out of it; DescribeInvalidRow speaks
    // for it instead.
    if (!row.m_bValid)
        return notes;
    for (const QString& name : row.m_arrUnjoinedNames)
        notes << InvalidReasonText::tr("left out: %1: no stem of that name").arg(name);
    return notes;
}

QStringList DescribeRowNotes(const PairEntry& row)
{
    QStringList notes;
    if (!row.m_bValid)
        return notes;
    // One source needs no label and has no other member whose chunks could differ.
    if (row.m_bSplit)
        return DescribeReadNotes(row.m_splitInfo);
    // Said first: a file of the take's name not joined is the gravest news.
    notes << DescribeUnjoined(row);
    // Must line up with SourceFacts, entry for entry, since DescribeChunksNotKept looks up both by
    // the same index.
    QStringList labels;
    if (row.IsSet()) {
        for (const SetMember& member : row.m_arrMembers) {
            labels << member.name;
            for (const QString& note : DescribeReadNotes(member.info))
                notes << InvalidReasonText::tr("%1: %2").arg(member.name, note);
        }
        return notes + DescribeChunksNotKept(row.SourceFacts(), labels);
    }
    for (const QString& note : DescribeReadNotes(row.m_leftInfo))
        notes << InvalidReasonText::tr("left half: %1").arg(note);
    for (const QString& note : DescribeReadNotes(row.m_rightInfo))
        notes << InvalidReasonText::tr("right half: %1").arg(note);
    // Left before right, the order in which SourceFacts has to give a pair's halves.
    labels << InvalidReasonText::tr("left half") << InvalidReasonText::tr("right half");
    return notes + DescribeChunksNotKept(row.SourceFacts(), labels);
}

QString DescribeTake(const PairEntry& row)
{
    if (!row.m_bValid)
        return {};
    QList<QByteArray> bexts;
    QList<QByteArray> ixmls;
    for (const WaveInfo& source : row.SourceFacts()) {
        bexts << source.chunks.bext;
        ixmls << source.chunks.ixml;
    }
    // Each chunk is chosen from its own list, so the start and the scene need not come from the
    // same member.
    const QByteArray bext = KeptChunk(bexts);
    const IxmlFacts facts = ReadIxmlFacts(KeptChunk(ixmls));
    QStringList parts;
    if (const std::optional<std::uint64_t> start = BextTimeReference(bext)) {
        // A pull-up recording counts its start at the rate of its time stamp, not its own.
        const std::uint32_t rate = facts.timestampRate > 0 ? facts.timestampRate : std::uint32_t(row.m_nSampleRate);
        // The rate matters: a start of 1,728,000,000 with a time stamp rate of 48000 is 10:00:00,
        // but counted at a file rate of 48048 it would be about 09:59:24. An empty result means
        // that no time code can be given, and the time of day stands in.
        const QString timecode = FormatTimecode(*start, rate, facts.timecodeRate, facts.dropFrame);
        if (timecode.isEmpty())
            parts << InvalidReasonText::tr("Starts %1").arg(FormatTimeOfDay(*start, rate));
        else if (timecode.contains(u';'))
            parts << InvalidReasonText::tr("Starts %1 (%2 fps drop-frame)")
                         .arg(timecode, FramesPerSecondText(facts.timecodeRate));
        else
            parts << InvalidReasonText::tr("Starts %1 (%2 fps)").arg(timecode, FramesPerSecondText(facts.timecodeRate));
    }
    // Scene and take are told even when there is no start, and each is left out when empty.
    if (!facts.scene.isEmpty())
        parts << InvalidReasonText::tr("Scene %1").arg(facts.scene);
    if (!facts.take.isEmpty())
        parts << InvalidReasonText::tr("Take %1").arg(facts.take);
    // Gives, for example, "Starts 10:00:00.000, Scene 12, Take 3"; with no parts the join is
    // empty, as callers expect of a recording that says nothing.
    return parts.join(InvalidReasonText::tr(", "));
}

QString MonoLabel(const MonoFile& mono)
{
    // A track number above zero decides for "Track"; otherwise the role's letters are the label,
    // untranslated.
    return mono.track > 0 ? InvalidReasonText::tr("Track %1").arg(mono.track) : mono.role;
}

QString MemberLabel(const PairEntry& row, const SetMember& member)
{
    // The row's convention decides, not the member's own fields, so every member of a set gets the
    // same form of label.
    return row.m_nConvention == kSurround ? member.role : InvalidReasonText::tr("Track %1").arg(member.track);
}

#include "wave/ChannelLayout.h"

#include "wave/Bext.h"

#include <optional>

SetMismatch CheckSet(const std::vector<WaveInfo>& members)
{
    using Kind = SetMismatch::Kind;
    if (members.empty())
        return {};
    for (int i = 0; i < int(members.size()); ++i) {
        if (CheckSource(members[size_t(i)]) != SourceFault::None)
            return {Kind::MemberFault, i, i};
    }
    std::optional<std::uint64_t> start;
    int startMember = 0;
    const WaveInfo& first = members.front();
    for (int i = 0; i < int(members.size()); ++i) {
        const WaveInfo& member = members[size_t(i)];
        if (member.sampleRate != first.sampleRate)
            return {Kind::SampleRate, i, 0};
        if (member.bitsPerSample != first.bitsPerSample)
            return {Kind::BitsPerSample, i, 0};
        if (member.effectiveTag != first.effectiveTag)
            return {Kind::FormatTag, i, 0};
        if (member.dataSize != first.dataSize)
            return {Kind::Length, i, 0};
        // Only members that state a start can disagree on it.
        if (const std::optional<std::uint64_t> memberStart = BextTimeReference(member.chunks.bext)) {
            if (start && *start != *memberStart)
                return {Kind::TimeReference, i, startMember};
            if (!start) {
                start = memberStart;
                startMember = i;
            }
        }
    }
    const std::uint64_t blockAlign = std::uint64_t(members.size()) * first.blockAlign;
    if (blockAlign > 0xFFFF || blockAlign * first.sampleRate > 0xFFFFFFFF)
        return {Kind::TooManyChannels, int(members.size()) - 1, 0};
    return {};
}

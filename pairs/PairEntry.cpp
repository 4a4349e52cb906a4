#include "pairs/PairEntry.h"

#include "pairs/NamingConvention.h"
#include "pairs/PathText.h"
#include "pairs/SourceCache.h"

namespace {

// The separator and channel letter plus a four-character extension.
constexpr qsizetype kSuffixAndExtension = 6;

// The two characters in front of the path's last full stop.
QString ChannelSuffixOf(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    return Mid(path, dot - 2, 2);
}

QString FormedPartnerPath(const QString& sourcePath, QChar letter)
{
    const QString stem = sourcePath.left(sourcePath.size() - kSuffixAndExtension);
    return stem + ChannelSuffixOf(sourcePath).at(0) + letter + QStringLiteral(".wav");
}

}  // namespace

void PairEntry::CheckConvention()
{
    const QString suffix = ChannelSuffixOf(m_strSourcePath);
    m_bMatchesConvention = false;
    for (const QString& candidate : ConventionSuffixes()) {
        if (suffix.compare(candidate, Qt::CaseInsensitive) == 0) {
            m_bMatchesConvention = true;
            break;
        }
    }
    m_bValid = m_bMatchesConvention;
}

void PairEntry::InitFromPath(const QString& path)
{
    m_strSourcePath = path;
    m_strOutputName = FileNameOf(path);
    CheckConvention();
    if (m_bMatchesConvention)
        m_strOutputName = m_strOutputName.left(m_strOutputName.size() - kSuffixAndExtension) + QStringLiteral(".wav");
}

QString PairEntry::FormedLeftPath() const
{
    return FormedPartnerPath(m_strSourcePath, u'L');
}

QString PairEntry::FormedRightPath() const
{
    return FormedPartnerPath(m_strSourcePath, u'R');
}

void PairEntry::FindPartners(SourceCache& cache)
{
    const QStringList leftPaths = cache.FindIgnoringCase(FormedLeftPath());
    const QStringList rightPaths = cache.FindIgnoringCase(FormedRightPath());
    // Two spellings of one half: taking either would be a guess.
    m_bLeftFound = leftPaths.size() == 1;
    m_bRightFound = rightPaths.size() == 1;
    if (leftPaths.size() > 1)
        m_arrLeftSpellings = leftPaths;
    if (rightPaths.size() > 1)
        m_arrRightSpellings = rightPaths;
    if (m_bLeftFound) {
        m_strLeftName = FileNameOf(leftPaths.front());
        m_leftInfo = cache.Facts(leftPaths.front());
        m_nLeftDataSize = m_leftInfo.dataSize;
    }
    if (m_bRightFound) {
        m_strRightName = FileNameOf(rightPaths.front());
        m_rightInfo = cache.Facts(rightPaths.front());
        m_nRightDataSize = m_rightInfo.dataSize;
    }
    m_nFormatTag = m_bLeftFound ? m_leftInfo.formatTag : m_rightInfo.formatTag;

    m_bValid = false;
    if (m_bLeftFound && m_bRightFound) {
        if (CheckCompatible(m_leftInfo, m_rightInfo) == Incompatibility::None) {
            m_bValid = true;
            m_nChannels = 2;
            m_nBitsPerSample = m_leftInfo.bitsPerSample;
            m_nSampleRate = int(m_leftInfo.sampleRate);
            m_bSizeMismatch = m_nLeftDataSize != m_nRightDataSize;
        } else {
            m_nChannels = 0;
            m_nBitsPerSample = 0;
            m_nSampleRate = 0;
        }
    } else if (m_bLeftFound || m_bRightFound) {
        const WaveInfo& found = m_bLeftFound ? m_leftInfo : m_rightInfo;
        m_nChannels = found.channels;
        m_nBitsPerSample = found.bitsPerSample;
        m_nSampleRate = int(found.sampleRate);
    }
}

QString PairEntry::GetLeftPath() const
{
    return JoinPath(FolderOf(m_strSourcePath), m_strLeftName);
}

QString PairEntry::GetRightPath() const
{
    return JoinPath(FolderOf(m_strSourcePath), m_strRightName);
}

std::optional<TakeHalf> TakeHalfAt(const QString& path, SourceCache& cache)
{
    PairEntry entry;
    entry.InitFromPath(path);
    if (!entry.m_bMatchesConvention)
        return std::nullopt;
    const bool left = ChannelSuffixOf(path).at(1).toUpper() == u'L';
    const WaveInfo& facts = cache.Facts(path);
    if (facts.problem != ReadProblem::None || facts.channels != 1
        || cache.FindIgnoringCase(left ? entry.FormedRightPath() : entry.FormedLeftPath()).isEmpty())
        return std::nullopt;
    return TakeHalf{entry.m_strOutputName.chopped(4), left};
}

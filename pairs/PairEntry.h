#pragma once

#include "wave/WaveInfo.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class SourceCache;

// One row of the job list: a left/right pair of mono sources and the stereo file they make.
struct PairEntry {
    QString m_strOutputName;
    QString m_strLeftName;  // as found on disk; empty when the left half is missing
    QString m_strRightName;
    bool m_bSizeMismatch = false;
    bool m_bValid = false;
    bool m_bMatchesConvention = false;
    int m_nChannels = 0;
    int m_nBitsPerSample = 0;
    int m_nSampleRate = 0;
    int m_nFormatTag = 0;
    bool m_bLeftFound = false;
    bool m_bRightFound = false;
    bool m_bRemove = false;
    std::uint64_t m_nLeftDataSize = 0;
    std::uint64_t m_nRightDataSize = 0;
    QString m_strSourcePath;
    WaveInfo m_leftInfo;  // facts of each half, all zero when it is missing
    WaveInfo m_rightInfo;
    // Every spelling on disk when a partner exists more than once ignoring case; it is then not found.
    QStringList m_arrLeftSpellings;
    QStringList m_arrRightSpellings;

    // Takes the added path: its convention and the output name. The partner search
    // (FindPartners) follows for a row that fits a convention and is kept.
    void InitFromPath(const QString& path);
    void CheckConvention();
    void FindPartners(SourceCache& cache);

    // The partner paths as the convention forms them, whether or not they exist.
    QString FormedLeftPath() const;
    QString FormedRightPath() const;

    QString GetLeftPath() const;
    QString GetRightPath() const;
};

// A file that is one half of a take: the take's name ("Mix" for "Mix L.wav") and its side.
struct TakeHalf {
    QString take;
    bool left = true;
};

// What path is when it is an existing mono WAV whose partner by its name's convention exists
// beside it; nothing otherwise.
std::optional<TakeHalf> TakeHalfAt(const QString& path, SourceCache& cache);

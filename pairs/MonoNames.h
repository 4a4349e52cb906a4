#pragma once

#include "pairs/NamingConvention.h"
#include "wave/WaveInfo.h"

#include <QString>

#include <vector>

// One mono file a split row writes: a channel of its source.
struct MonoFile {
    QString name;   // its file name: "Mix.L.wav", "T01_3.WAV"
    QString role;   // a pair half's or a stem's letters ("L", "LFE"); a track's number
    int track = 0;  // a track's number; 0 for halves and stems
};

// How the channels of a file are named as mono files.
struct MonoNaming {
    int convention = -1;  // the row of the convention table; -1 when no convention in force can name them
    std::vector<MonoFile> monos;
};

// The mono files of the file named fileName, of info's channels, by the first convention in
// force that names them so that joining them gives the file back: two channels as a pair's
// halves ("Mix.L.wav", "Mix R.wav"); a speaker layout of surround stems ("Mix.C.wav"); else
// recorder tracks ("T01_1.WAV", numbered as the iXML's CHANNEL_INDEX where it numbers every
// channel in order). The extension keeps its spelling.
MonoNaming NameMonos(const QString& fileName, const WaveInfo& info, const ConventionChoice& conventions);

#pragma once

#include "wave/OutputHeader.h"
#include "wave/WaveInfo.h"

#include <vector>

// How the outputs are written, as the user chose.
struct OutputOptions {
    HeaderStyle headerStyle = HeaderStyle::KeepMetadata;
    // Float sources are written as dithered 24-bit PCM; PCM sources as they are.
    bool floatToPcm24 = false;
};

// Whether the source's samples are IEEE float.
bool HasFloatSamples(const WaveInfo& source);

// Whether the source's samples change on their way into the output.
bool ConvertsToPcm24(const WaveInfo& source, const OutputOptions& options);

// The facts of the sources as the output holds their samples: 24-bit PCM in 3 bytes where
// they are converted, else as they are.
std::vector<WaveInfo> AsWritten(std::vector<WaveInfo> sources, const OutputOptions& options);

#pragma once

#include <QString>

#include <cstdint>

// A time reference (samples since midnight) as a time of day: "10:00:02.500".
QString FormatTimeOfDay(std::uint64_t samples, std::uint32_t sampleRate);

// The same as time code at an iXML timecode rate ("25/1", "30000/1001", "29.97"): "10:00:00:12", or
// "10:00:00;12" counted drop-frame. Empty when the rate is not one.
QString FormatTimecode(std::uint64_t samples, std::uint32_t sampleRate, const QString& timecodeRate, bool dropFrame);

// The rate as people say it: "25", "29.97", "23.976"; empty when it is not one.
QString FramesPerSecondText(const QString& timecodeRate);

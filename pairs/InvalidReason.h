#pragma once

#include "pairs/PairEntry.h"

// Why a row cannot be processed, in words; empty for a valid row.
QString DescribeInvalidRow(const PairEntry& row);

// Mono files beside a valid row's take that no convention joins: "left out: Mix.Lt.wav: no stem
// of that name".
QStringList DescribeUnjoined(const PairEntry& row);

// DescribeUnjoined's notes, what the reader made good in its halves ("left half: data size missing in its
// header, 10,002 bytes recovered"), the metadata it could not keep, and halves whose time
// references differ; empty when nothing.
QStringList DescribeRowNotes(const PairEntry& row);

// What the halves say of the recording: its start ("Starts 10:00:00.000", in time code when
// iXML gives the rate) and the scene and take iXML names; empty when they say nothing.
QString DescribeTake(const PairEntry& row);

// A set member as the card and the listing name it: its stem's letters ("LFE"), or "Track 4".
QString MemberLabel(const PairEntry& row, const SetMember& member);

// A split's mono as the card and the listing name it: its half's or stem's letters ("L",
// "LFE"), or "Track 4".
QString MonoLabel(const MonoFile& mono);

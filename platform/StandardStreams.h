#pragma once

namespace platform {

// A program started with standard input, output or error closed would hand those numbers to
// the next files it opens, and its listing would land in an output file. Each closed one is
// taken by /dev/null opened for reading: a read finds nothing, a write fails (EBADF) as on a
// closed stream, and the failure is seen. Called first thing in main().
void HoldStandardStreams();

}  // namespace platform

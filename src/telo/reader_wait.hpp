#pragma once
// A report held on the screen until the operator has read it. The shell comes back the moment
// telo ends and would cover what telo wrote on the DOS screen.

#include <chrono>
#include <iosfwd>

namespace telo {

// Long enough to read a report, short enough that an unattended clock screen comes back.
constexpr std::chrono::seconds kReaderWaitLimit{60};

// When `input` is a terminal: asks on `prompt` for a key and waits until one is pressed or
// `limit` has passed. Keys typed before the question do not answer it. Elsewhere it returns
// at once.
void AwaitReader(int input, std::ostream& prompt, std::chrono::milliseconds limit);

}  // namespace telo

#pragma once
// The telo command line: the daily refresh of the message block that the shell queues as a
// job ("9"), and the operator's commands on the message store.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "base/clock.hpp"
#include "home/machine_home.hpp"

namespace telo {

constexpr int kExitRefused = 1;  // one line on stderr says why
constexpr int kExitUsage = 2;

// Holds a report written on the stream until the operator has read it.
using ReaderWait = std::function<void(std::ostream&)>;

// The daily run, "telo 9": today's messages from the store into the message block of `home`,
// and today's day recorded beside them; returns the exit status. A store that cannot be read
// still records the day (with an empty block), reports what to put right on `err`, and waits
// with `awaitReader`.
int RefreshMessageBlock(const pc::MachineHome& home, const pc::Clock& clock, std::ostream& err,
                        const ReaderWait& awaitReader);

// Runs telo with the arguments after the program name on the machine `home`, at the time of
// `clock`; returns the exit status. A daily run that cannot read the message store still
// records the day, reports what to put right, and waits with `awaitReader`.
int RunTelo(const std::vector<std::string>& args, const pc::MachineHome& home,
            const pc::Clock& clock, std::ostream& out, std::ostream& err,
            const ReaderWait& awaitReader);

}  // namespace telo

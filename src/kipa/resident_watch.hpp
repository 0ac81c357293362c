#pragma once
// `kipa resident`: the loader's part that stays resident for a session. As the loader's clock
// tick does on a PC, it moves the message status from pending to due when a message of the
// block falls due, so the shell's minute beep and "Messages Due" follow the clock. It also
// takes in a message store changed since it last looked (kipa/store_watch.hpp).

#include <chrono>
#include <cstdint>
#include <span>

#include "base/clock.hpp"
#include "home/machine_home.hpp"

namespace kipa {

struct WatchStep {
  std::uint8_t status;             // the status byte as it is to be from now on
  std::chrono::milliseconds wait;  // until the next look at the block
};

// What to do at `now` with the status byte and the message block of `resident`. Due times
// are whole minutes, so the start of the next minute is never later than the next one due.
WatchStep NextWatchStep(std::span<const std::uint8_t> resident, const pc::DateTime& now);

// Watches the home's resident.bin until SIGTERM, SIGINT or SIGHUP arrives or the parent
// process ends; returns the exit status.
int WatchResident(const pc::MachineHome& home);

}  // namespace kipa

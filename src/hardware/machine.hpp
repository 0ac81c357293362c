#pragma once
// One emulated PC as a program sees it: video memory and what shows it, the keyboard, the
// clock, the speaker, the loader's blocks, the DOS state and drives, and the environment.
// The real machine maps the files of a machine home and talks to the terminal; the test
// machine uses buffers, a scripted keyboard and a virtual clock.

#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/clock.hpp"
#include "hardware/display.hpp"
#include "hardware/dos_state.hpp"
#include "hardware/drives.hpp"
#include "hardware/keyboard.hpp"
#include "hardware/machine_config.hpp"
#include "hardware/sign_event.hpp"
#include "hardware/video_memory.hpp"
#include "sound/speaker.hpp"

namespace pc {

struct Machine {
  VideoMemory& video;
  Display& display;
  Keyboard& keyboard;
  Clock& clock;
  Speaker& speaker;
  std::span<std::uint8_t> resident;  // resident.bin: main block, then message block
  DosState& dos;
  Drives& drives;
  const MachineConfig& config;
  std::vector<std::string> environment;  // NAME=value strings, in order
  // Ends the session this program runs in, and this program with it; returns when there is no
  // session to end.
  std::function<void()> endSession = [] {};
  // Puts a sign-on, sign-off or refused code on the audit trail; never throws.
  std::function<void(const SignEvent&)> recordSignEvent = [](const SignEvent&) {};

  // Shows the screen as it now stands, then waits for a key at most `timeout`.
  std::optional<KeyPress> WaitKey(std::optional<std::chrono::milliseconds> timeout) {
    display.Show(video);
    return keyboard.ReadKey(timeout);
  }
};

}  // namespace pc

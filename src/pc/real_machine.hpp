#pragma once
// The emulated PC of a machine home, shown on the terminal the program runs in: the home's
// state files mapped, the terminal in raw mode, the keyboard decoded from it, the system clock.

#include <memory>

#include "hardware/machine.hpp"
#include "home/machine_home.hpp"
#include "terminal/terminal_display.hpp"
#include "terminal/terminal_keyboard.hpp"
#include "terminal/terminal_session.hpp"

namespace pc {

class RealMachine {
 public:
  // Opens the home first, so a missing or bad home is refused before the terminal is touched.
  explicit RealMachine(const MachineHome& home);
  ~RealMachine();
  RealMachine(const RealMachine&) = delete;
  RealMachine& operator=(const RealMachine&) = delete;

  Machine& machine() { return *machine_; }
  TerminalSession& session() { return session_; }

 private:
  OpenedMachine opened_;
  VideoMemory video_;
  DosState dos_;
  Drives drives_;
  TerminalSession session_;
  TerminalDisplay display_;
  TerminalKeyboard keyboard_;
  SystemClock clock_;
  std::unique_ptr<Speaker> speaker_;  // chosen by the sound setting; opens nothing yet
  std::unique_ptr<Machine> machine_;
};

// The process's environment, as NAME=value strings in their order.
std::vector<std::string> ProcessEnvironment();

}  // namespace pc

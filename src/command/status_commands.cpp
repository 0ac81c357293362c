#include "command/status_commands.hpp"

#include "command/command_words.hpp"
#include "command/drive_messages.hpp"

namespace command {
namespace {

// "BREAK" shows the switch, "BREAK ON" and "BREAK OFF" set it.
void OnOff(ProcessorState& state, std::string_view tail, std::string_view name, bool& flag) {
  std::string given = UpperCase(TrimDelimiters(tail));
  if (given.empty()) {
    WriteLine(*state.console, std::string(name) + (flag ? " is on" : " is off"));
  } else if (given == "ON" || given == "OFF") {
    flag = given == "ON";
  } else {
    WriteLine(*state.console, "Must specify ON or OFF");
  }
}

}  // namespace

void RunBreak(ProcessorState& state, std::string_view tail) {
  OnOff(state, tail, "BREAK", state.breakChecking);
}

void RunVerify(ProcessorState& state, std::string_view tail) {
  OnOff(state, tail, "VERIFY", state.verify);
}

void RunVersion(ProcessorState& state, std::string_view) {
  state.console->Write("\r\nDARO command processor version 3.00\r\n\r\n");
}

void RunClearScreen(ProcessorState& state, std::string_view) {
  state.console->ClearScreen();
}

void RunConsoleDevice(ProcessorState& state, std::string_view) {
  // The console is the terminal this program runs in; it is not handed to a serial device.
  WriteLine(*state.console, "The console cannot be moved to another device here");
}

}  // namespace command

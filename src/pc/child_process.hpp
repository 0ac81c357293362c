#pragma once
// Starting a host program from a program of the emulated PC, as DOS starts a child: the
// parent waits, the child has the terminal. Ctrl+C and Ctrl+\ go to the child alone (the
// parent ignores them while it waits), and a child that dies on a signal does not leave the
// terminal in its own modes: the terminal settings taken before the start are put back.

#include <filesystem>
#include <string>
#include <vector>

namespace pc {

struct ChildOutcome {
  bool started = false;  // false: the program could not be executed (errorNumber says why)
  int errorNumber = 0;
  int exitStatus = 0;    // when it exited
  int signal = 0;        // when a signal ended it
};

// Runs `program` with `argv` (argv[0] included) and `environment` (NAME=value strings) in
// `workingDirectory` and waits for it.
ChildOutcome RunChild(const std::filesystem::path& program, const std::vector<std::string>& argv,
                      const std::vector<std::string>& environment,
                      const std::filesystem::path& workingDirectory);

// The bytes that give a terminal back its normal screen after a full-screen program was cut
// off: the alternate screen left, the cursor shown, colours reset.
inline constexpr const char* kTerminalResetSequence = "\x1b[?1049l\x1b[?25h\x1b[0m";

}  // namespace pc

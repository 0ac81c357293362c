#pragma once
// A machine home of its own and the terminal its session runs in, with what the session tests
// share: installing host programs as DOS ones, signing a user on, and waiting for what the
// screen shows.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/pty_terminal.hpp"

namespace e2e {

class MachineSession {
 public:
  explicit MachineSession(int columns);

  // False, with why, when the default home could not be made.
  const ::testing::AssertionResult& made() const { return made_; }
  // `text` as the executable file `path` below drive C.
  void WriteProgram(const std::string& path, const std::string& text) const;
  // The machine as the sign-on leaves it: user 1 (level 0) signed on.
  void SignOnUser() const;
  bool MainMenuShown();
  bool NormalScreenHas(const std::string& text);

  TemporaryHome home;
  std::filesystem::path driveC = std::filesystem::path(home.path()) / "drives/C";
  PtyTerminal terminal;

 private:
  ::testing::AssertionResult made_;
};

// From the clock screen on: the default home's user signs on (ABCDE) and types EXIT; the
// session ends with status 0.
void ClockSignOnAndExit(PtyTerminal& terminal);

}  // namespace e2e

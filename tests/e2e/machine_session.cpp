/*
 * Makes a default machine home during construction, lets tests change its files before a session
 * starts, and then waits on the terminal. Menus are recognised on the alternate screen and job
 * output on the normal one, so leftover text on the other screen does not count.
 */
#include "e2e/machine_session.hpp"

#include <fstream>

#include "hardware/resident_layout.hpp"
#include "home/state_file.hpp"

namespace e2e {

namespace fs = std::filesystem;

// home is declared before made_, so it exists when MakeDefaultHome fills it.
MachineSession::MachineSession(int columns) : terminal(25, columns), made_(MakeDefaultHome(home)) {}

void MachineSession::WriteProgram(const std::string& path, const std::string& text) const {
  std::ofstream(driveC / path, std::ios::binary) << text;
  fs::permissions(driveC / path, fs::perms::owner_all);
}

void MachineSession::SignOnUser() const {
  pc::StateFile resident =
      pc::StateFile::Open(home.path() + "/resident.bin", pc::resident::kFileSize);
  resident.bytes()[pc::resident::kSignedOnUser] = 1;
}

bool MachineSession::MainMenuShown() {
  return terminal.WaitFor(
      [&] { return terminal.AltScreen() && terminal.Row(25).find("F18 ") != std::string::npos; });
}

bool MachineSession::NormalScreenHas(const std::string& text) {
  return terminal.WaitFor(
      [&] { return !terminal.AltScreen() && terminal.Screen().find(text) != std::string::npos; });
}

void ClockSignOnAndExit(PtyTerminal& terminal) {
  // A failed ASSERT leaves only this function, and the calling test goes on.
  ASSERT_TRUE(terminal.WaitFor([&] {
    return terminal.AltScreen() && terminal.Row(25).find("F1 \u25C4") != std::string::npos;
  })) << terminal.Screen();
  terminal.Send("abcde");  // ABCDE through Caps Lock
  ASSERT_TRUE(terminal.WaitForText("F10 Sign-Off")) << terminal.Screen();
  terminal.Send("exit\r");
  EXPECT_EQ(terminal.WaitForExit(), 0) << terminal.Screen();
}

}  // namespace e2e

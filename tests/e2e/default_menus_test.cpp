// The entries of a new home's default menus, run as an operator runs them: each leaves what it
// shows on the DOS screen until a key is pressed, and shows nothing of its own workings.

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "e2e/machine_session.hpp"
#include "e2e/pty_terminal.hpp"

namespace e2e {
namespace {

struct DefaultEntry {
  const char* number;
  const char* shows;     // a line of its output
  const char* waitsFor;  // the question that holds the output on the screen
};

constexpr DefaultEntry kMainMenuJobs[] = {
    {"1", "COMMAND  COM", "Strike a key when ready"},
    {"2", "command processor version", "Strike a key when ready"},
    {"3", "Volume in drive C", "Strike a key when ready"},
    {"4", "Hello from a batch file on drive C:", "Strike a key when ready"},
    {"5", "Hello from a BASIC program", "Strike Enter when ready"},
    {"6", " UTC 2", "Strike Enter when ready"},  // the host's date
};
constexpr DefaultEntry kUtilitiesMenuJobs[] = {
    {"1", "LOOK     BAT", "Strike a key when ready"},
    {"2", "MAIN     MNU", "Strike a key when ready"},
    {"3", "Hello from a batch file on drive C:", "Strike a key when ready"},
    {"4", " UTC 2", "Strike Enter when ready"},
};

class DefaultMenusTest : public ::testing::Test, protected MachineSession {
 protected:
  DefaultMenusTest() : MachineSession(80) {}
  void SetUp() override { ASSERT_TRUE(made()); }
  void RunEachJob(std::span<const DefaultEntry> entries) {
    for (const DefaultEntry& entry : entries) {
      SCOPED_TRACE(std::string("entry ") + entry.number);
      terminal.Send(std::string(entry.number) + "\r");
      ASSERT_TRUE(NormalScreenHas(entry.waitsFor)) << terminal.Screen();
      // What the job showed is still there a moment later: the job waits, the menu stays away.
      terminal.Pump(300ms);
      EXPECT_FALSE(terminal.AltScreen());
      std::string screen = terminal.Screen();
      EXPECT_NE(screen.find(entry.shows), std::string::npos) << screen;
      EXPECT_EQ(screen.find("ECHO"), std::string::npos) << screen;
      terminal.Send("\r");
      ASSERT_TRUE(MainMenuShown()) << terminal.Screen();
    }
  }
};

TEST_F(DefaultMenusTest, EachJobOfTheDefaultMenusWaitsWithItsOutputOnTheDosScreen) {
  SignOnUser();
  terminal.Start({Binary("daro-command"), "/C", "C:\\QUEUE\\JOBQ.BAT"},
                 {"DARO_HOME=" + home.path(), "DARO_SESSION", "DARO_SOUND=none", "TZ=UTC"});
  ASSERT_TRUE(MainMenuShown()) << terminal.Screen();
  ASSERT_NO_FATAL_FAILURE(RunEachJob(kMainMenuJobs));
  terminal.Send("7\r");
  ASSERT_TRUE(terminal.WaitFor([&] {
    return terminal.Row(1).find(" Utilities menu ") != std::string::npos;
  })) << terminal.Screen();
  ASSERT_NO_FATAL_FAILURE(RunEachJob(kUtilitiesMenuJobs));
}

}  // namespace
}  // namespace e2e

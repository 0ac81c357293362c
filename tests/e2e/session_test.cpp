// daro started from a host shell: the session it starts, and what it refuses.

#include "pc/session.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "e2e/pty_terminal.hpp"
#include "pc/machine_home.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

class SessionTest : public ::testing::Test {
 protected:
  void MakeHome() {
    PtyTerminal init;
    init.Start({Binary("kipa"), "init", "--default", home.path(), "--code", "ABCDE"}, {});
    ASSERT_EQ(init.WaitForExit(), 0);
  }
  void StartDaro(PtyTerminal& terminal) {
    terminal.Start({Binary("daro")}, {"DARO_HOME=" + home.path(), "DARO_SESSION"});
  }
  TemporaryHome home;
};

TEST_F(SessionTest, AFreshHomeIsMadeAndItsCodeShownUntilEnter) {
  PtyTerminal terminal(25, 200);
  StartDaro(terminal);
  ASSERT_TRUE(terminal.WaitForText("Press Enter to start DARO.")) << terminal.Screen();
  std::string screen = terminal.Screen();
  std::smatch code;
  ASSERT_TRUE(std::regex_search(screen, code, std::regex("is: (\\S{5})\\s"))) << screen;
  EXPECT_NE(screen.find("To change it, edit [[users]] in " + home.path() + "/machine.toml"),
            std::string::npos)
      << screen;
  std::ifstream toml(home.path() + "/machine.toml");
  std::stringstream text;
  text << toml.rdbuf();
  std::string quoted;  // as a TOML basic string holds it
  for (char c : code[1].str())
    quoted += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
  EXPECT_NE(text.str().find("code = \"" + quoted + "\""), std::string::npos);
  terminal.Pump(300ms);
  EXPECT_FALSE(terminal.WaitForExit(0ms)) << "it waits for Enter";
  terminal.Send("\r");
  // A cold start: nobody is signed on, and the session ends where the sign-off screen is
  // still missing.
  EXPECT_TRUE(terminal.WaitForExit().has_value()) << terminal.Screen();
  EXPECT_NE(terminal.Screen().find("DARO Terminated"), std::string::npos) << terminal.Screen();
  EXPECT_FALSE(terminal.AltScreen());
}

TEST_F(SessionTest, ASecondSessionOnTheSameHomeIsRefused) {
  MakeHome();
  std::optional<pc::SessionLock> held = pc::SessionLock::TryAcquire(pc::MachineHome(home.path()));
  ASSERT_TRUE(held);
  PtyTerminal terminal(25, 200);
  StartDaro(terminal);
  EXPECT_EQ(terminal.WaitForExit(), 1);
  EXPECT_NE(terminal.Screen().find("daro: a session is already running on the machine home " +
                                   home.path()),
            std::string::npos)
      << terminal.Screen();
}

TEST_F(SessionTest, AColdStartIsRefusedWhileASessionRuns) {
  MakeHome();
  std::optional<pc::SessionLock> held = pc::SessionLock::TryAcquire(pc::MachineHome(home.path()));
  ASSERT_TRUE(held);
  PtyTerminal terminal(25, 200);
  terminal.Start({Binary("kipa"), "init"}, {"DARO_HOME=" + home.path(), "DARO_SESSION"});
  EXPECT_EQ(terminal.WaitForExit(), 1);
  EXPECT_NE(terminal.Screen().find("a session is running on the machine home"), std::string::npos)
      << terminal.Screen();
  held.reset();
  PtyTerminal again;
  again.Start({Binary("kipa"), "init"}, {"DARO_HOME=" + home.path(), "DARO_SESSION"});
  EXPECT_EQ(again.WaitForExit(), 0) << again.Screen();
}

TEST_F(SessionTest, AMachineWithoutAVariableDaroNeedsIsRefusedByName) {
  MakeHome();
  fs::path file = home.path() + "/machine.toml";
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  in.close();
  std::string toml = std::regex_replace(text.str(), std::regex("\nDSPEC = [^\n]*"), "");
  std::ofstream(file) << toml;
  PtyTerminal terminal(25, 200);
  StartDaro(terminal);
  EXPECT_EQ(terminal.WaitForExit(), 1);
  EXPECT_NE(terminal.Screen().find("lacks DSPEC in [environment]"), std::string::npos)
      << terminal.Screen();
}

}  // namespace
}  // namespace e2e

// The audit trail as an operator leaves it: a wrong code, the right one and F10 at the clock,
// then `kipa log` and the system log (a socket of the test's own, so no syslog daemon is
// needed).

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "audit/system_log.hpp"
#include "e2e/pty_terminal.hpp"
#include "support/temporary_directory.hpp"
#include "support/test_syslog_socket.hpp"

namespace e2e {
namespace {

TEST(AuditTrailTest, ARefusedCodeASignOnAndASignOffAreInTheJobLogAndTheSystemLog) {
  TemporaryHome home;
  ASSERT_TRUE(MakeDefaultHome(home));  // user 1, level 0, code ABCDE
  testing_machine::TemporaryDirectory logDirectory;
  // The socket has to exist before the program starts, which learns its path from the environment.
  testing_machine::TestSyslogSocket systemLog(logDirectory.path() / "log");
  PtyTerminal terminal(25, 100);
  terminal.Start({Binary("daro")},
                 {"DARO_HOME=" + home.path(), "DARO_SESSION", "DARO_SOUND=none",
                  std::string(audit::kTestSocketVariable) + "=" + systemLog.path().string()});
  // Keys are sent only after the screen that takes them is up. The clock is told by both the
  // alternate screen and the F1 label on row 25.
  auto clockShown = [&] {
    return terminal.WaitFor([&] {
      return terminal.AltScreen() && terminal.Row(25).find("F1 \u25C4") != std::string::npos;
    });
  };
  auto menuShown = [&] { return terminal.WaitForText("F10 Sign-Off"); };
  ASSERT_TRUE(clockShown()) << terminal.Screen();
  terminal.Send("zzzzz");
  ASSERT_TRUE(terminal.WaitForText("SYS010 - INCORRECT PASSWORD")) << terminal.Screen();
  terminal.Send("\r");
  ASSERT_TRUE(clockShown()) << terminal.Screen();
  terminal.Send("abcde");  // ABCDE through Caps Lock
  ASSERT_TRUE(menuShown()) << terminal.Screen();
  terminal.Send("\x1b[21~");  // F10
  ASSERT_TRUE(clockShown()) << terminal.Screen();

  // The log is read in a second terminal on the same home while the first program still runs at
  // the clock.
  PtyTerminal log(25, 100);
  log.Start({Binary("kipa"), "log"}, {"DARO_HOME=" + home.path()});
  ASSERT_EQ(log.WaitForExit(), 0) << log.Screen();
  const char* expected[] = {"* sign-on code refused", "* user 1 (level 0) signed on",
                            "* user 1 (level 0) signed off by key"};
  // Each search starts where the last line was found, which checks the order too. After a miss, at
  // is npos and the later lines fail as well.
  std::size_t at = 0;
  for (const char* line : expected) {
    at = log.Screen().find(line, at);
    EXPECT_NE(at, std::string::npos) << line << " in order in:\n" << log.Screen();
  }

  std::vector<std::string> lines = systemLog.Received();
  const std::string home_ = " home=" + home.path();
  // A syslog priority is facility times 8 plus severity: 85 is 10 * 8 + 5, a notice, and 86 is 10
  // * 8 + 6, information. So a refused code ranks above a sign-on or sign-off.
  auto sent = [&](const std::string& severity, const std::string& event) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.starts_with(severity + "daro[") &&
             line.find("]: " + event) != std::string::npos && line.ends_with(home_);
    });
  };
  EXPECT_TRUE(sent("<85>", "refused-code uid=")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(sent("<86>", "sign-on user=1 level=0 uid=")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(sent("<86>", "sign-off user=1 level=0 uid=")) << ::testing::PrintToString(lines);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("ZZZZZ"), std::string::npos) << "never the code typed: " << line;
    EXPECT_EQ(line.find("ABCDE"), std::string::npos) << "never the code typed: " << line;
  }

  // The lines were gathered above, so this second sign-on does not affect them. It is needed
  // because exit is typed at the menu, not at the clock.
  terminal.Send("abcde");
  ASSERT_TRUE(menuShown()) << terminal.Screen();
  terminal.Send("exit\r");
  EXPECT_EQ(terminal.WaitForExit(), 0) << terminal.Screen();
}

}  // namespace
}  // namespace e2e

// daro as an account's login shell, started as login(1), su, sshd, scp and sftp start one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/machine_session.hpp"
#include "e2e/pty_terminal.hpp"
#include "support/file_contents.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

struct ShellCase {
  const char* how;   // the program that starts the shell so
  const char* name;  // argv[0]
  std::vector<std::string> words;
  friend void PrintTo(const ShellCase& shell, std::ostream* out) { *out << shell.how; }
};

// bash's exec gives the program the name a login program gives it.
std::vector<std::string> Named(const ShellCase& shell, const std::string& script) {
  std::vector<std::string> argv{"/bin/bash", "-c", script, shell.name, Binary("daro")};
  argv.insert(argv.end(), shell.words.begin(), shell.words.end());
  return argv;
}

class LoginShellTest : public ::testing::TestWithParam<ShellCase> {
 protected:
  TemporaryHome home;
  fs::path scratch = fs::path(home.path()).parent_path();
};

// A host command is refused in one line, nothing runs, and no machine home is made.
class HostCommandTest : public LoginShellTest {};

TEST_P(HostCommandTest, IsRefusedInOneLineAndDoesNotRun) {
  PtyTerminal terminal;
  terminal.Start(Named(GetParam(), "cd " + scratch.string() +
                                       " && (exec -a \"$0\" \"$@\") >out 2>err; echo rc=$?"),
                 {"DARO_HOME=" + home.path(), "DARO_SESSION"});
  ASSERT_EQ(terminal.WaitForExit(), 0) << terminal.Screen();
  EXPECT_NE(terminal.Screen().find("rc=1"), std::string::npos) << terminal.Screen();
  EXPECT_EQ(testing_machine::FileContents(scratch / "err"),
            "daro: 'touch ran' refused: an account whose shell is DARO runs no host commands\n");
  EXPECT_EQ(testing_machine::FileContents(scratch / "out"), "");
  EXPECT_FALSE(fs::exists(scratch / "ran"));
  EXPECT_FALSE(fs::exists(home.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Starts, HostCommandTest,
    ::testing::Values(ShellCase{"ssh_host_command", "daro", {"-c", "touch ran"}},
                      ShellCase{"su_login_command", "-daro", {"-c", "touch ran"}},
                      ShellCase{"login_option_then_command", "daro", {"-l", "-c", "touch ran"}}),
    [](const auto& instance) { return std::string(instance.param.how); });

// A login starts a session on the user's machine home, as `daro` alone does: its clock comes,
// and the user signs on and ends it with EXIT.
class LoginTest : public LoginShellTest {};

TEST_P(LoginTest, StartsASessionOnTheHome) {
  ASSERT_TRUE(MakeDefaultHome(home));
  PtyTerminal terminal;
  terminal.Start(Named(GetParam(), "exec -a \"$0\" \"$@\""),
                 {"DARO_HOME=" + home.path(), "DARO_SESSION", "DARO_SOUND=none"});
  ClockSignOnAndExit(terminal);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, LoginTest,
    ::testing::Values(ShellCase{"login_name", "-daro", {}},
                      ShellCase{"login_option", "daro", {"-l"}},
                      // sshd's ForceCommand runs through the account's shell
                      ShellCase{"ssh_force_command", "daro", {"-c", Binary("daro")}}),
    [](const auto& instance) { return std::string(instance.param.how); });

}  // namespace
}  // namespace e2e

// The DOS environment: a block of fixed size, and the machine's own variables kept out of it.
#include "command/dos_environment.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "command/internal_command_fixture.hpp"
#include "support/scoped_environment.hpp"

namespace testing_machine {
namespace {

using command::DosEnvironment;
using DosEnvironmentTest = InternalCommandTest;

// "BIG=" and a value that, with the NULs, fills the block to `size` bytes.
std::string FillTo(std::size_t size) {
  return " BIG=" + std::string(size - std::string("BIG=").size() - 2, 'x');
}

TEST_F(DosEnvironmentTest, AChangeBeyondTheEnvironmentsSizeIsRefusedAndChangesNothing) {
  struct Step {
    const char* name;
    std::string tail;
    const char* output;
  } steps[] = {
      {"SET", FillTo(DosEnvironment::kSize), ""},  // exactly full
      {"SET", " A=1", "Out of environment space\r\n"},
      {"PATH", " C:\\UTIL", "Out of environment space\r\n"},
      {"PROMPT", " $p$g", "Out of environment space\r\n"},
      {"SET", FillTo(DosEnvironment::kSize + 1), "Out of environment space\r\n"},
      {"PATH", "", "No Path\r\n"},
      {"SET", FillTo(DosEnvironment::kSize - 4), ""},  // shorter: room for A=1
      {"SET", " A=1", ""},
      {"SET", " A=2", ""},  // as long as before
      {"SET", " A=22", "Out of environment space\r\n"},
      {"SET", " A=", ""},  // removing always works
      {"SET", " BIG=", ""},
      {"SET", "", ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.name) + step.tail.substr(0, 12));
    EXPECT_EQ(Run(step.name, step.tail), step.output);
    EXPECT_LE(state_.environment.Size(), DosEnvironment::kSize);
  }
  EXPECT_FALSE(state_.environment.Get("BIG"));
}

TEST_F(DosEnvironmentTest, AnInheritedEnvironmentLargerThanTheBlockOnlyShrinks) {
  ScopedEnvironment host;
  std::string huge(DosEnvironment::kSize, 'h');
  host.Set("HUGE", huge.c_str());
  state_.environment = DosEnvironment::FromProcess();
  EXPECT_EQ(state_.environment.Get("HUGE"), huge);  // nothing inherited is lost
  EXPECT_EQ(Run("SET", " A=1"), "Out of environment space\r\n");
  EXPECT_EQ(Run("SET", " HUGE=small"), "");
  EXPECT_EQ(Run("SET", " A=1"), "");
}

// DARO_SESSION and DARO_HOME tell a session's programs where they run; an operator who could
// change them at the DOS prompt would step out of the session.
TEST_F(DosEnvironmentTest, TheMachinesVariablesAreNeitherShownNorChangedButReachEveryChild) {
  ScopedEnvironment host;
  host.Set("DARO_SESSION", "1");
  host.Set("DARO_HOME", "/srv/daro");
  host.Set("DARO_DOS_PATH", "C:\\UTIL");
  state_.environment = DosEnvironment::FromProcess();
  std::string shown = Run("SET");
  EXPECT_EQ(shown.find("DARO_"), std::string::npos) << shown;
  EXPECT_NE(shown.find("PATH=C:\\UTIL\r\n"), std::string::npos) << shown;
  EXPECT_EQ(Run("SET", " DARO_SESSION="),
            "DARO_SESSION belongs to the machine and cannot be changed\r\n");
  EXPECT_EQ(Run("SET", " daro_home=/tmp"),
            "DARO_HOME belongs to the machine and cannot be changed\r\n");
  EXPECT_EQ(Run("SET", " DARO_NEW=1"), "DARO_NEW belongs to the machine and cannot be changed\r\n");
  EXPECT_FALSE(state_.environment.Get("DARO_HOME"));

  std::vector<std::string> child = state_.environment.ForChild();
  for (const char* entry : {"DARO_SESSION=1", "DARO_HOME=/srv/daro", "DARO_DOS_PATH=C:\\UTIL"}) {
    EXPECT_EQ(std::count(child.begin(), child.end(), entry), 1) << entry;
  }
  EXPECT_EQ(std::count_if(child.begin(), child.end(),
                          [](const std::string& e) { return e.starts_with("DARO_NEW"); }),
            0);
}

// A session's programs inherit the host's variables beside the DOS ones: SET lists the DOS ones
// alone, in the order the session recorded them, and every child gets both.
TEST_F(DosEnvironmentTest, SetListsTheDosVariablesAloneAndChildrenGetTheHostsToo) {
  ScopedEnvironment host;
  host.Set("DARO_DOS_NAMES", "JSPEC=COMSPEC=PATH=GONE=");
  host.Set("COMSPEC", "C:\\COMMAND.COM");
  host.Set("JSPEC", "C:\\QUEUE\\");
  host.Set("DARO_DOS_PATH", "C:\\UTIL");
  host.Set("HOSTONLY", "kept");
  host.Set("EDITOR", "vi");
  state_.environment = DosEnvironment::FromProcess();
  EXPECT_EQ(Run("SET"), "JSPEC=C:\\QUEUE\\\r\nCOMSPEC=C:\\COMMAND.COM\r\nPATH=C:\\UTIL\r\n");
  EXPECT_EQ(Run("SET", " EDITOR=EDLIN"), "");  // a DOS variable of a host variable's name
  EXPECT_EQ(Run("SET", " COMSPEC="), "");

  std::vector<std::string> child = state_.environment.ForChild();
  auto count = [&](const std::string& entry) { return std::ranges::count(child, entry); };
  EXPECT_EQ(count("HOSTONLY=kept"), 1);
  EXPECT_EQ(count("EDITOR=EDLIN"), 1);
  EXPECT_EQ(count("EDITOR=vi"), 0);
  EXPECT_EQ(count("COMSPEC=C:\\COMMAND.COM"), 0);
  EXPECT_EQ(count("DARO_DOS_NAMES=JSPEC=PATH=EDITOR="), 1);
  if (const char* path = std::getenv("PATH")) {
    EXPECT_EQ(count(std::string("PATH=") + path), 1);
  }

  // A processor started by that child sees the same DOS variables.
  ScopedEnvironment inChild;
  for (const std::string& entry : child) {
    std::size_t equals = entry.find('=');
    inChild.Set(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str());
  }
  inChild.Set("COMSPEC", nullptr);
  DosEnvironment nested = DosEnvironment::FromProcess();
  EXPECT_EQ(nested.entries(), state_.environment.entries());
}

}  // namespace
}  // namespace testing_machine

// The kipa command line as a user types it: both spellings of an option's value, -- before
// the operands, --help at every level, and the refusals.
#include "kipa/kipa_command.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "kipa/default_home.hpp"
#include "support/scoped_environment.hpp"
#include "support/temporary_directory.hpp"

namespace kipa {
namespace {

namespace fs = std::filesystem;

// A default machine home that DARO_HOME names, outside any session.
class KipaCommandTest : public ::testing::Test {
 protected:
  // RunKipa is given arguments and two streams but no home, so DARO_HOME is what points it at
  // home_. The home is made first because log, for one, refuses a home that is not there.
  void SetUp() override {
    CreateDefaultHome(home_, "ABCDE");
    environment_.Set("DARO_HOME", home_.c_str());
    environment_.Set("DARO_SESSION", nullptr);
  }
  // Both streams are emptied first, so out_ and err_ hold the text of the latest run alone. Tests
  // that call this in a loop and compare a stream with "" depend on that.
  int Kipa(const std::vector<std::string>& args) {
    out_.str("");
    err_.str("");
    return RunKipa(args, out_, err_);
  }

  // Keep root_ ahead of home_: members are initialised in the order they are declared, and home_
  // is built from root_.path().
  testing_machine::TemporaryDirectory root_;
  fs::path home_ = root_.path() / "home";
  testing_machine::ScopedEnvironment environment_;
  std::ostringstream out_, err_;
};

TEST_F(KipaCommandTest, HelpAtEveryLevelShowsThatLevelsUsage) {
  struct Case {
    std::vector<std::string> args;
    std::string usage;  // what stdout begins with
  } cases[] = {
      {{"--help"}, "usage: kipa init "},
      {{"-h"}, "usage: kipa init "},
      {{"init", "--help"}, "usage: kipa init "},
      {{"show", "--help"}, "usage: kipa show PAGE "},
      {{"mount", "--help"}, "usage: kipa mount "},
      {{"resident", "-h"}, "usage: kipa resident "},
      {{"log", "--help"}, "usage: kipa log [N] "},
      {{"LOG", "7", "--help"}, "usage: kipa log [N] "},
      {{"--", "log", "--help"}, "usage: kipa log [N] "},
  };
  // A command word in capitals is taken too, and a -- ahead of the command does not stop the
  // --help behind it from being read as an option.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(Kipa(c.args), 0);
    EXPECT_TRUE(out_.str().starts_with(c.usage)) << out_.str();
    EXPECT_EQ(err_.str(), "");
  }
  // The prefix check above would also pass if the other commands' usage followed, so one more run
  // looks for a foreign line.
  Kipa({"log", "--help"});
  EXPECT_EQ(out_.str().find("kipa init"), std::string::npos) << "the usage of log alone";
}

TEST_F(KipaCommandTest, RefusalsSayWhyInOneLineAboveTheUsage) {
  struct Case {
    std::vector<std::string> args;
    std::string err;  // what stderr begins with, the usage following
  } cases[] = {
      {{"--bogus"}, "kipa: unknown option '--bogus'\nusage: kipa init "},
      {{"log", "--bogus"}, "kipa: log: unknown option '--bogus'\nusage: kipa log "},
      {{"log", "-1"}, "kipa: log: unknown option '-1'\nusage: kipa log "},
      {{"log", "two"}, "kipa: log: a job number 1 or more is needed\nusage: kipa log "},
      {{"init", "--default"}, "kipa: init: --default needs a directory DIR\nusage: kipa init "},
      {{"init", "--help=x"}, "kipa: init: --help takes no value\nusage: kipa init "},
      {{"mount", "A:", "--label"}, "kipa: mount: --label needs a NAME\nusage: kipa mount"},
      {{"show", "4"}, "kipa: show: a page number 0..3 is needed\nusage: kipa show "},
  };
  // The expected text runs across the line break into "usage:", which proves that the reason fills
  // exactly one line. -1 is refused as an option because of its dash, while "two" gets as far as
  // the number check; page 4 is one past the last page, 3.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(Kipa(c.args), kExitUsage);
    EXPECT_TRUE(err_.str().starts_with(c.err)) << err_.str();
    EXPECT_EQ(out_.str(), "");
  }
}

TEST_F(KipaCommandTest, AValueGoesAfterAnEqualsSignOrInTheNextWord) {
  fs::path made = root_.path() / "made";
  ASSERT_EQ(Kipa({"init", "--code=FGHIJ", "--default=" + made.string()}), 0) << err_.str();
  EXPECT_TRUE(fs::exists(made / "machine.toml"));
  fs::path disk = root_.path() / "disk";
  fs::create_directories(disk);
  // The directory operand stands between two options, one spelled with an equals sign and one with
  // its value in the next word.
  ASSERT_EQ(Kipa({"mount", "A:", "--label=STOCK", disk.string(), "--size", "360K"}), 0)
      << err_.str();
  EXPECT_NE(out_.str().find("labelled STOCK"), std::string::npos) << out_.str();
  // Behind -- the 1 is an operand and a valid job number, so the refusal comes from the empty log:
  // kExitRefused, and no usage below the message.
  ASSERT_EQ(Kipa({"log", "--", "1"}), kExitRefused);
  EXPECT_EQ(err_.str(), "kipa: no job 1 in the log\n");
}

// The job log lies in the home: one that is not there is named, as every program names it.
TEST_F(KipaCommandTest, TheLogOfAMissingHomeNamesIt) {
  fs::path missing = root_.path() / "missing";
  environment_.Set("DARO_HOME", missing.c_str());
  for (const std::vector<std::string>& args : {std::vector<std::string>{"log"}, {"log", "1"}}) {
    SCOPED_TRACE(args.size());
    EXPECT_EQ(Kipa(args), kExitRefused);
    EXPECT_EQ(out_.str(), "");
    EXPECT_TRUE(err_.str().starts_with("kipa: there is no machine home at " + missing.string() +
                                       "; create one with 'kipa init --default"))
        << err_.str();
  }
  // Looking at the log must not create the home as a side effect.
  EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
}  // namespace kipa

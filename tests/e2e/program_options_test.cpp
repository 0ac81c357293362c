// What every program answers to the options users of any terminal program try first: --help,
// -h, --version and an option or command it does not know, run as a shell runs them, with
// stdout and stderr apart.
#include "base/program_options.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <regex>
#include <string>
#include <vector>

#include "e2e/pty_terminal.hpp"
#include "support/file_contents.hpp"
#include "support/temporary_directory.hpp"

namespace e2e {
namespace {

struct ProgramRun {
  int status = -1;
  std::string out, err;
};

// Runs `argv` outside any session, on the machine home `home` (by default one that does not
// exist), its output and error output caught in files.
ProgramRun RunProgram(const std::vector<std::string>& argv, std::string home = "") {
  testing_machine::TemporaryDirectory directory;
  std::string outFile = (directory.path() / "out").string();
  std::string errFile = (directory.path() / "err").string();
  if (home.empty()) home = (directory.path() / "home").string();
  std::vector<std::string> words = {"/usr/bin/env", "-u", "DARO_SESSION", "DARO_HOME=" + home};
  words.insert(words.end(), argv.begin(), argv.end());
  std::vector<char*> args;
  for (std::string& word : words) args.push_back(word.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT, 0600);
  pid_t pid = -1;
  ProgramRun run;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = testing_machine::FileContents(outFile);
  run.err = testing_machine::FileContents(errFile);
  return run;
}

TEST(ProgramOptionsTest, EveryProgramAnswersHelpVersionAndUnknownArguments) {
  const std::string version(pc::ProgramVersion());
  EXPECT_TRUE(std::regex_match(version, std::regex("[0-9]+\\.[0-9]+\\.[0-9]+"))) << version;
  struct Case {
    std::string program;
    std::string argument;
    int status;
    std::string outStart;  // what stdout begins with
    std::string errStart;  // what stderr begins with; the usage follows on the next line
  };
  std::vector<Case> cases;
  for (const std::string program : {"daro", "daro-command", "kipa", "telo"}) {
    std::string usage = "usage: " + program;
    cases.push_back({program, "--help", 0, usage, ""});
    cases.push_back({program, "-h", 0, usage, ""});
    cases.push_back({program, "--version", 0, program + " " + version + "\n", ""});
    cases.push_back({program, "--x", 2, "", program + ": unknown option '--x'\n"});
  }
  for (const std::string program : {"daro", "kipa", "telo"}) {
    cases.push_back({program, "frob", 2, "", program + ": unknown command 'frob'\n"});
  }
  cases.push_back({"daro-command", "/X", 2, "", "daro-command: unknown option '/X'\n"});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.program + " " + c.argument);
    ProgramRun run = RunProgram({Binary(c.program), c.argument});
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(run.out.starts_with(c.outStart)) << run.out;
    if (c.status == 0) {
      EXPECT_EQ(run.err, "");
      if (c.argument == "--version") {
        EXPECT_EQ(run.out, c.outStart);
      }
    } else {
      EXPECT_EQ(run.out, "");
      EXPECT_TRUE(run.err.starts_with(c.errStart + "usage: " + c.program)) << run.err;
    }
  }
}

// The spellings of GNU programs reach the real programs: a value behind '=', -- before the
// operands, a command's own --help; and the job log of a home that is not there names it.
TEST(ProgramOptionsTest, CommandsTakeGnuSpellingsAndAnswerTheirOwnHelp) {
  TemporaryHome home;
  ASSERT_TRUE(MakeDefaultHome(home));
  ProgramRun added =
      RunProgram({"/usr/bin/faketime", "2027-01-03 12:00:00", Binary("telo"), "add",
                  "--date=2027-01-04", "--", "08:00", "ALL", "-", "Inventory", "starts"},
                 home.path());
  EXPECT_EQ(added.status, 0) << added.err;
  EXPECT_EQ(added.out, "Message 1 for ALL is due on 2027-01-04 at 08:00.\n");
  ProgramRun shown = RunProgram({Binary("telo"), "show", "1"}, home.path());
  EXPECT_EQ(shown.out, "Message 1 for ALL, due on 2027-01-04 at 08:00:\n- Inventory starts\n");

  struct Case {
    std::vector<std::string> argv;
    int status;
    std::string shown;  // what stdout (status 0) or stderr begins with
  } cases[] = {
      {{Binary("kipa"), "log", "--help"}, 0, "usage: kipa log [N] "},
      {{Binary("telo"), "add", "--help"}, 0, "usage: telo add [--date YYYY-MM-DD] "},
      {{Binary("daro"), "menu", "dump", "--help"}, 0, "usage: daro menu dump FILE.MNU "},
      {{Binary("daro"), "--keys", "menu"}, 2, "daro: unknown command 'menu'\nusage: daro"},
      {{Binary("daro-command"), "--", "/X"}, 2, "daro-command: unknown option '/X'\nusage:"},
      {{Binary("kipa"), "log"}, 1, "kipa: there is no machine home at "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.argv));
    ProgramRun run = RunProgram(c.argv);
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE((c.status == 0 ? run.out : run.err).starts_with(c.shown)) << run.out << run.err;
    EXPECT_EQ(c.status == 0 ? run.err : run.out, "");
  }
}

}  // namespace
}  // namespace e2e

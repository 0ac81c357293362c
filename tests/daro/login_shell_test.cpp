#include "daro/login_shell.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/program_arguments.hpp"
#include "support/temporary_directory.hpp"

namespace {

struct WordsCase {
  std::vector<std::string> words;
  bool login;
  std::optional<std::string> command;
  std::vector<std::string> left;  // for the program's own reading
};

TEST(LoginShellTest, TakesTheShellWordsFromTheFront) {
  const WordsCase cases[] = {
      {{}, false, std::nullopt, {}},
      {{"-l"}, true, std::nullopt, {}},
      {{"--login"}, true, std::nullopt, {}},
      {{"-c", "ls -l"}, false, "ls -l", {}},
      {{"-l", "-c", "ls"}, true, "ls", {}},
      {{"--keys"}, false, std::nullopt, {"--keys"}},
      {{"menu", "dump", "-l"}, false, std::nullopt, {"menu", "dump", "-l"}},
      {{"-l", "--keys"}, true, std::nullopt, {"--keys"}},
  };
  for (const WordsCase& want : cases) {
    std::vector<std::string> words = want.words;
    daro::ShellCall call = daro::TakeShellWords(words);
    EXPECT_EQ(call.login, want.login) << testing::PrintToString(want.words);
    EXPECT_EQ(call.command, want.command) << testing::PrintToString(want.words);
    EXPECT_EQ(words, want.left) << testing::PrintToString(want.words);
  }
  std::vector<std::string> bare{"-c"};
  EXPECT_THROW(daro::TakeShellWords(bare), pc::UsageError);
}

TEST(LoginShellTest, OnlyDaroItselfIsACommandItStarts) {
  testing_machine::TemporaryDirectory directory;
  std::filesystem::path own = directory.path() / "daro";
  std::filesystem::path other = directory.path() / "sh";
  for (const auto& file : {own, other}) std::ofstream(file).put('x');
  std::filesystem::create_symlink(own, directory.path() / "link");
  EXPECT_TRUE(daro::StartsDaroItself("daro", own));
  EXPECT_TRUE(daro::StartsDaroItself(own.string(), own));
  EXPECT_TRUE(daro::StartsDaroItself((directory.path() / "link").string(), own));
  EXPECT_FALSE(daro::StartsDaroItself(other.string(), own));
  EXPECT_FALSE(daro::StartsDaroItself(own.string() + " -c ls", own));
  EXPECT_FALSE(daro::StartsDaroItself("daro -c ls", own));
  EXPECT_FALSE(daro::StartsDaroItself("ls", own));
  EXPECT_FALSE(daro::StartsDaroItself((directory.path() / "none").string(), own));
}

}  // namespace

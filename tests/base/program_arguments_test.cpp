/*
 * Checks how command words are split into options and operands, which words are refused and with
 * what text, and how the version and usage answers look. Read flattens an accepted result into one
 * list and Refusal turns a UsageError into its text, so each case is a plain comparison of words.
 * Both take the place where options may stand, which by default is anywhere among the operands.
 */
#include "base/program_arguments.hpp"

#include <gtest/gtest.h>

#include "base/program_options.hpp"

namespace pc {
namespace {

// The second text names the value an option needs and is quoted in the refusal, as in "--label
// needs a NAME"; an empty one marks an option without a value.
constexpr OptionSpec kOptions[] = {{"label", "a NAME"}, {"size", "a SIZE"}, {"force", ""}};

// The options read, as "name=value" in the order of their names, then the operands.
std::vector<std::string> Read(const std::vector<std::string>& words,
                              OptionPlace place = OptionPlace::kAnywhere) {
  ProgramArguments parsed = ReadArguments(words, kOptions, place);
  std::vector<std::string> read;
  if (parsed.help) read.push_back("HELP");
  for (const auto& [name, value] : parsed.options) read.push_back(name + "=" + value);
  read.insert(read.end(), parsed.operands.begin(), parsed.operands.end());
  return read;
}

std::string Refusal(const std::vector<std::string>& words,
                    OptionPlace place = OptionPlace::kAnywhere) {
  try {
    ReadArguments(words, kOptions, place);
  } catch (const UsageError& refused) {
    return refused.why;
  }
  // Not a refusal text, so a command line that is wrongly accepted fails the comparison visibly.
  return "(accepted)";
}

TEST(ProgramArgumentsTest, ValuesTakeEitherSpellingAndDoubleDashEndsTheOptions) {
  using Words = std::vector<std::string>;
  struct Case {
    Words words;
    Words read;
  } cases[] = {
      {{}, {}},
      {{"--label=PAY", "A:"}, {"label=PAY", "A:"}},
      {{"--label", "PAY", "A:"}, {"label=PAY", "A:"}},
      {{"A:", "dir", "--label", "PAY", "--size=360K"}, {"label=PAY", "size=360K", "A:", "dir"}},
      {{"--label="}, {"label="}},
      {{"--label", "-x"}, {"label=-x"}},                 // a value may begin with a dash
      {{"--lab=PAY", "--fo"}, {"force=", "label=PAY"}},  // a unique abbreviation
      {{"--", "--label", "-"}, {"--label", "-"}},
      {{"A:", "--", "--force"}, {"A:", "--force"}},
      {{"A:", "--help", "--bogus"}, {"HELP"}},  // nothing behind --help is read
      {{"-h"}, {"HELP"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Read(c.words), c.read) << ::testing::PrintToString(c.words);
  }
}

TEST(ProgramArgumentsTest, BeforeOperandsTheFirstOperandEndsTheOptions) {
  // "10:00" is the first operand, so the later "--label" and even "--" come through as operands.
  EXPECT_EQ(Read({"--force", "10:00", "--label", "x", "--", "-5"}, OptionPlace::kBeforeOperands),
            (std::vector<std::string>{"force=", "10:00", "--label", "x", "--", "-5"}));
  // A "--" ahead of the operands is dropped, and the words after it are not read as options, not
  // even "--help".
  EXPECT_EQ(Read({"--", "-5", "--help"}, OptionPlace::kBeforeOperands),
            (std::vector<std::string>{"-5", "--help"}));
  EXPECT_EQ(Read({"/C", "DIR", "--help"}, OptionPlace::kBeforeOperands),
            (std::vector<std::string>{"/C", "DIR", "--help"}));
}

TEST(ProgramArgumentsTest, RefusalsNameTheOptionAndWhatIsWrong) {
  EXPECT_EQ(Refusal({"--bogus"}), "unknown option '--bogus'");
  // The refusal quotes the whole word, with the value attached to it.
  EXPECT_EQ(Refusal({"A:", "--bogus=1"}), "unknown option '--bogus=1'");
  EXPECT_EQ(Refusal({"-x"}), "unknown option '-x'");
  EXPECT_EQ(Refusal({"-1"}), "unknown option '-1'");
  EXPECT_EQ(Refusal({"A:", "--label"}), "--label needs a NAME");
  EXPECT_EQ(Refusal({"--force=yes"}), "--force takes no value");
  EXPECT_EQ(Refusal({"--help=me"}), "--help takes no value");
  // The two spellings count as the same option, so mixing them is still a repetition.
  EXPECT_EQ(Refusal({"--size", "1", "--size=2"}), "--size is given twice");
  EXPECT_EQ(Refusal({"--bogus", "x"}, OptionPlace::kBeforeOperands), "unknown option '--bogus'");
}

TEST(ProgramArgumentsTest, TheVersionAndTheUsageOfTheForms) {
  std::ostringstream out;
  const OptionSpec version[] = {kVersionOption};
  // Without a standard option there is nothing to answer, and the empty result lets the program go
  // on; an answered one gives the exit status 0.
  EXPECT_EQ(AnswerStandardOptions("kipa", ReadArguments({}, version, OptionPlace::kAnywhere),
                                  "usage", out),
            std::nullopt);
  std::vector<std::string> words{"--version"};
  EXPECT_EQ(AnswerStandardOptions("kipa", ReadArguments(words, version, OptionPlace::kAnywhere),
                                  "usage", out),
            0);
  // The stream served both calls, so this also shows that the first one wrote nothing.
  EXPECT_EQ(out.str(), "kipa " + std::string(ProgramVersion()) + "\n");
  // Lines after the first are indented by 7, the width of "usage: ", so the 10 blanks before "a
  // page" become 17.
  EXPECT_EQ(UsageText({"kipa log [N]   the jobs\n", "kipa show PAGE\n          a page\n"}),
            "usage: kipa log [N]   the jobs\n"
            "       kipa show PAGE\n"
            "                 a page\n");
}

}  // namespace
}  // namespace pc

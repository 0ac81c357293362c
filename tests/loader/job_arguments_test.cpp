/*
 * Checks the parser for the argument lines by which a batch file asks for a job check. IsJobCheck
 * looks for a leading class digit from 1 to 5; ParseJobArguments then splits the line at its
 * commas into drive, label, directory, file and, for classes 3 to 5, parameters. Good lines are
 * compared field by field, bad ones by the reason in the std::invalid_argument they raise.
 */
#include "loader/job_arguments.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace loader {

using state::CommandClass;

namespace {

// One accepted line with the fields expected from it; for class 1 they stay empty.
struct GoodLine {
  std::vector<std::string> args;
  CommandClass jobClass;
  std::string driveText, label, directory, fileName, parameters;
};

TEST(JobArgumentsTest, ReadsWhatTheBatchWrites) {
  // Drive and label are turned into capitals, while the file name keeps its case: "a:" gives "A:",
  // but "pack.exe" stays. Arguments are joined again with one blank, so "3,B:,,\,RUN.BAT,", "X"
  // and "Y,Z" give the parameters " X Y,Z"; the comma in them no longer separates anything.
  const GoodLine lines[] = {
      {{"1"}, CommandClass::kInternalCommand, "", "", "", "", ""},
      {{"2,C:,,\\DARO\\,DARO.EXE"}, CommandClass::kProgram, "C:", "", "\\DARO\\", "DARO.EXE", ""},
      {{"2,a:,Pay Disk,\\UTIL\\SUB\\,pack.exe"},
       CommandClass::kProgram,
       "A:",
       "PAY DISK",
       "\\UTIL\\SUB\\",
       "pack.exe",
       ""},
      // The command processor splits the tail at blanks; the parameters keep their blank.
      {{"3,B:,,\\,RUN.BAT,", "X", "Y,Z"},
       CommandClass::kBatchFile,
       "B:",
       "",
       "\\",
       "RUN.BAT",
       " X Y,Z"},
      {{"3,B:,,\\,RUN.BAT,"}, CommandClass::kBatchFile, "B:", "", "\\", "RUN.BAT", ""},
      {{"4,C:,VOL,\\BAS\\,CALC.BAS,/F"},
       CommandClass::kBasicProgram,
       "C:",
       "VOL",
       "\\BAS\\",
       "CALC.BAS",
       "/F"},
      {{"5,C:,,\\,OLD.BAS,"}, CommandClass::kBasicaProgram, "C:", "", "\\", "OLD.BAS", ""},
  };
  for (const GoodLine& line : lines) {
    SCOPED_TRACE(line.args[0]);
    ASSERT_TRUE(IsJobCheck(line.args));
    JobArguments job = ParseJobArguments(line.args);
    EXPECT_EQ(job.jobClass, line.jobClass);
    EXPECT_EQ(job.driveText, line.driveText);
    EXPECT_EQ(job.volumeLabel, line.label);
    EXPECT_EQ(job.directory, line.directory);
    EXPECT_EQ(job.fileName, line.fileName);
    EXPECT_EQ(job.parameters, line.parameters);
  }
  // Drives are numbered from A: as 1, so C: is 3.
  EXPECT_EQ(ParseJobArguments({"2,C:,,\\,X.EXE"}).drive, 3);
}

TEST(JobArgumentsTest, RefusesAMalformedLineSayingWhy) {
  // Classes 3 to 5 need the comma before the parameters even when there are none. Class 2 has no
  // such field, so whatever follows the third comma after the drive belongs to the file name,
  // further commas included. The strings with a NUL are given a length because a plain literal
  // would end at it.
  const std::pair<std::vector<std::string>, std::string> lines[] = {
      {{"1,C:"}, "class 1 takes nothing"},
      {{"2"}, "needs a drive"},
      {{"2C:,,\\,X.EXE"}, "needs a drive"},
      {{"2,C:,,\\"}, "expected drive,label,directory,file after"},
      {{"3,B:,,\\,RUN.BAT"}, "expected drive,label,directory,file,parameters"},
      {{"2,CC,,\\,X.EXE"}, "'CC' is not a drive"},
      {{"2,1:,,\\,X.EXE"}, "'1:' is not a drive"},
      {{"2,C:,TWELVE_CHARS,\\,X.EXE"}, "'TWELVE_CHARS' is no volume label"},
      {{"2,C:,,DARO\\,X.EXE"}, "'DARO\\' is not a directory from the root"},
      {{"2,C:,,\\DARO,X.EXE"}, "is not a directory from the root"},
      {{"2,C:,,\\TOOLONGNAME\\,X.EXE"}, "'TOOLONGNAME' is no directory name"},
      {{"2,C:,,\\..\\,X.EXE"}, "'..' is no directory name"},
      {{"2,C:,,\\,"}, "'' is not a file name"},
      {{"2,C:,,\\,*.EXE"}, "'*.EXE' is not a file name"},
      {{"2,C:,,\\,X.EXE,Y"}, "'X.EXE,Y' is not a file name"},
      // A name holds no delimiter and no backslash, however short.
      {{"2,C:,,\\DARO\\,DA,\\,RAU"}, "'DA,\\,RAU' is not a file name"},
      {{"2,C:,,\\,A\\B.EXE"}, "'A\\B.EXE' is not a file name"},
      {{"3,C:,,\\A;B\\,X.BAT,"}, "'A;B' is no directory name"},
      // A name check ends at a NUL, which would let whatever follows it through.
      {{std::string("2,C:,,\\,X\0\\..\\Y.EXE", 19)}, "holds a NUL"},
      {{std::string("2,C:,,\\A\0B\\,X.EXE", 16)}, "holds a NUL"},
  };
  for (const auto& [args, why] : lines) {
    SCOPED_TRACE(args[0]);
    try {
      ParseJobArguments(args);
      // Reached only when nothing was thrown; an exception of another type is not caught here and
      // fails the test as well.
      ADD_FAILURE() << "not refused";
    } catch (const std::invalid_argument& refusal) {
      EXPECT_NE(std::string(refusal.what()).find(why), std::string::npos) << refusal.what();
    }
  }
}

TEST(JobArgumentsTest, OnlyAClassDigitMakesAJobCheck) {
  EXPECT_FALSE(IsJobCheck({}));
  // A word such as "mount" has to fall through to the other kipa commands.
  EXPECT_FALSE(IsJobCheck({"mount", "A:"}));
  EXPECT_FALSE(IsJobCheck({"0"}));
  EXPECT_FALSE(IsJobCheck({"6,C:,,\\,X.MNU"}));
  EXPECT_TRUE(IsJobCheck({"5"}));
}

}  // namespace
}  // namespace loader

/*
 * Checks the rewriting of a BASIC program so that the interpreter exits when the program ends, and
 * the temporary copy that carries the rewritten text. EndingWithSystem is tested as a plain text
 * function; BasicProgramCopy is then tested for where it puts the file and how long the file
 * lives.
 */
#include "loader/basic_program_copy.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/file_contents.hpp"
#include "support/temporary_directory.hpp"

namespace loader {
namespace {

TEST(BasicProgramCopyTest, EveryEndStatementLeavesTheInterpreter) {
  // The added SYSTEM line takes the program's own line ending, CRLF in the GOSUB case, and a last
  // line without one is closed first. Text from the 0x1A byte on is dropped, or SYSTEM would stand
  // behind the end of the file. In "A:" the colon is inside a text and starts no statement, so the
  // END after it stays.
  const std::pair<std::string, std::string> programs[] = {
      {"10 PRINT 1\n20 END\n", "10 PRINT 1\n20 SYSTEM\nSYSTEM\n"},
      {"10 PRINT 1\n", "10 PRINT 1\nSYSTEM\n"},
      {"10 PRINT 1", "10 PRINT 1\nSYSTEM\n"},
      {"10 GOSUB 100: end\r\n100 RETURN\r\n", "10 GOSUB 100: SYSTEM\r\n100 RETURN\r\nSYSTEM\r\n"},
      {"10 IF A THEN END ELSE END\n", "10 IF A THEN SYSTEM ELSE SYSTEM\nSYSTEM\n"},
      {"10 IF A THEN END 'done\n", "10 IF A THEN SYSTEM 'done\nSYSTEM\n"},
      // Not END statements: texts, comments, structure ends, names beginning with END.
      {"10 PRINT \"END\": REM END\n", "10 PRINT \"END\": REM END\nSYSTEM\n"},
      {"10 ' END\n20 END IF\n30 ENDX = 1\n40 DATA END\n",
       "10 ' END\n20 END IF\n30 ENDX = 1\n40 DATA END\nSYSTEM\n"},
      {"10 PRINT \"A:\" END\n", "10 PRINT \"A:\" END\nSYSTEM\n"},
      {"10 END\n\x1A\x1Agarbage", "10 SYSTEM\nSYSTEM\n"},
      {"", "SYSTEM\n"},
  };
  for (const auto& [program, copy] : programs) {
    EXPECT_EQ(EndingWithSystem(program), copy) << program;
  }
}

TEST(BasicProgramCopyTest, TheCopyGoesWithTheObjectAndTheProgramStaysAsItWas) {
  testing_machine::TemporaryDirectory temporary;
  std::filesystem::path program = temporary.path() / "CALC.BAS";
  std::ofstream(program) << "10 END\n";
  // Declared outside the block so that the path outlives the copy object and can be checked
  // afterwards.
  std::filesystem::path copied;
  {
    BasicProgramCopy copy(program);
    copied = copy.path();
    EXPECT_EQ(copied.filename(), "CALC.BAS");
    // The copy keeps the program's name, so it needs a directory of its own.
    EXPECT_NE(copied.parent_path(), temporary.path());
    EXPECT_EQ(testing_machine::FileContents(copied), "10 SYSTEM\nSYSTEM\n");
  }
  EXPECT_FALSE(std::filesystem::exists(copied.parent_path()));
  EXPECT_EQ(testing_machine::FileContents(program), "10 END\n");
  EXPECT_THROW(BasicProgramCopy(temporary.path() / "NONE.BAS"), std::runtime_error);
}

}  // namespace
}  // namespace loader

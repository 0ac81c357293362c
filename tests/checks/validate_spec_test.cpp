/*
 * Pins down how a command text is split into drive, directory, name, extension and parameters, how
 * it is classified, and which result code refuses it. Most tests are tables of SpecCase rows that
 * ExpectCases passes to ValidateSpec with a hand-made SpecContext, so the default drive, the
 * command processor's drive and the drive flags are under the test's control. The helpers that
 * find a delimiter, check a name and strip a backslash are tested by themselves. The last test
 * goes through the shell overload, which takes the same data from the shell's state and the
 * resident area.
 */
#include "checks/validate_spec.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/test_shell.hpp"

namespace {

using checks::SpecContext;
using state::CommandClass;
using state::SpecParts;

// These numbers are compared with commandClass cast to int, so they must keep step with the values
// of CommandClass.
constexpr int kBatchStatement = 0;
constexpr int kInternalCommand = 1;
constexpr int kProgram = 2;
constexpr int kBatchFile = 3;
constexpr int kBasicProgram = 4;
constexpr int kBasicaProgram = 5;
constexpr int kMenuFile = 6;

// A and B exist with their volume label checked, C exists, D exists but holds no menus, E..H
// do not exist.
constexpr std::array<std::uint8_t, 8> kDriveTable = {0xE4, 0xE4, 0xE1, 0xE0, 0, 0, 0, 0};

// The expected parts are borrowed pointers: a string built for a row must outlive the ExpectCases
// call that reads it.
struct SpecCase {
  std::string text;
  int resultCode;
  int commandClass;
  const char* driveText;
  const char* directory;
  const char* name;
  const char* extension;
  const char* parameters;
};

class ValidateSpecTest : public ::testing::Test {
 protected:
  // Default drive and command-processor drive C:.
  SpecContext Context(int shellDrive = 3, std::string shellDriveText = "C:") {
    return {3, "C:", shellDrive, std::move(shellDriveText), state::DriveTable{kDriveTable}};
  }

  // Drive number and flags are not compared here; DriveFlagsAreThoseOfTheDriveUsed covers them.
  void ExpectParts(const SpecParts& parts, const SpecCase& c) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    EXPECT_EQ(parts.resultCode, c.resultCode);
    EXPECT_EQ(static_cast<int>(parts.commandClass), c.commandClass);
    EXPECT_EQ(parts.driveText, c.driveText);
    EXPECT_EQ(parts.directory, c.directory);
    EXPECT_EQ(parts.name, c.name);
    EXPECT_EQ(parts.extension, c.extension);
    EXPECT_EQ(parts.parameters, c.parameters);
  }

  void ExpectCases(const std::vector<SpecCase>& cases, const SpecContext& context) {
    for (const SpecCase& c : cases) ExpectParts(checks::ValidateSpec(c.text, context), c);
  }
};

// The codes follow the part that fails: 51 for the drive, 52 for the directory, 53 for the name or
// extension, and 54 for a command word that has a drive or directory before it. A bare name
// becomes a batch file with .BAT on the default drive, unless it is a known word: FIND is
// completed to FIND.EXE, and FIND.COM is refused because the extension given is not the program's
// own.
TEST_F(ValidateSpecTest, SplitsClassifiesAndRefusesTexts) {
  // The parameters begin at the delimiter that FindDelimiter picks, which need not be the
  // leftmost. "PROG/X" is cut at the slash, but in "PROG/X Y" the blank has the lower code, so the
  // name is PROG/X and the parameters are " Y". On a refusal the parts hold what was split before
  // the failing check: "E:PAY.MNU" keeps just its drive, and "X.ABCD" has name and extension but
  // no default drive or directory.
  ExpectCases(
      {
          {"B:", 0, kBatchStatement, "B:", "", "", "", ""},
          {":LOOP", 0, kBatchStatement, "", "", "", "", ":LOOP"},
          {"ECHO HELLO", 0, kBatchStatement, "", "", "ECHO", "", " HELLO"},
          {"CD.", 0, kInternalCommand, "", "", "CD", ".", ""},
          {"COPY A:X.TXT B:", 0, kInternalCommand, "", "", "COPY", "", " A:X.TXT B:"},
          {"A:CLS", 54, kBatchStatement, "A:", "", "CLS", "", ""},
          {"\\DOS\\DIR", 54, kBatchStatement, "", "\\DOS\\", "DIR", "", ""},
          {"PAYROLL", 0, kBatchFile, "C:", "\\", "PAYROLL", ".BAT", ""},
          {"PAYROLL.EXE", 0, kProgram, "C:", "\\", "PAYROLL", ".EXE", ""},
          {"PAYROLL.TXT", 53, kBatchFile, "C:", "\\", "PAYROLL", ".TXT", ""},
          {"PROG/X", 0, kBatchFile, "C:", "\\", "PROG", ".BAT", "/X"},
          {"PROG/X Y", 0, kBatchFile, "C:", "\\", "PROG/X", ".BAT", " Y"},
          {"FIND", 0, kProgram, "C:", "\\", "FIND", ".EXE", ""},
          {"FIND.COM", 53, kBatchStatement, "", "", "FIND", ".COM", ""},
          {"FORMAT B:/S", 0, kProgram, "C:", "\\", "FORMAT", ".COM", " B:/S"},
          {"A:COMMAND", 0, kProgram, "A:", "\\", "COMMAND", ".COM", ""},
          {"BASICA /D", 0, kProgram, "C:", "\\", "BASICA", ".COM", " /D"},
          {"BASICA PROG", 0, kBasicaProgram, "C:", "\\", "PROG", ".BAS", ""},
          {"BASIC B:PROG.BAS /X", 0, kBasicProgram, "B:", "\\", "PROG", ".BAS", " /X"},
          {"BASIC PROG.EXE", 53, kBasicProgram, "C:", "\\", "PROG", ".EXE", ""},
          {"BASICA   PROG.TXT", 0, kBasicaProgram, "C:", "\\", "PROG", ".TXT", ""},
          {"B:\\MENUS\\PAY.MNU", 0, kMenuFile, "B:", "\\MENUS\\", "PAY", ".MNU", ""},
          {"D:PAY.MNU", 51, kMenuFile, "D:", "\\", "PAY", ".MNU", ""},
          {"E:PAY.MNU", 51, kBatchStatement, "E:", "", "", "", ""},
          {"b:PAY.MNU", 51, kBatchStatement, "b:", "", "", "", ""},
          {"MENUS\\PAY.MNU", 52, kBatchStatement, "", "", "", "", ""},
          {"A:\\", 53, kBatchStatement, "A:", "\\", "", "", ""},
          {"*", 0, kBatchFile, "C:", "\\", "*", ".BAT", ""},
          {"?X.BAT", 0, kBatchFile, "C:", "\\", "?X", ".BAT", ""},
          {"*.*", 53, kBatchFile, "C:", "\\", "*", ".*", ""},
          {"X.", 53, kBatchFile, "C:", "\\", "X", ".", ""},
          {"AB*.BAT", 53, kBatchStatement, "", "", "AB*", ".BAT", ""},
          {"X.B*T", 53, kBatchStatement, "", "", "X", ".B*T", ""},
          {"X.ABCD", 53, kBatchStatement, "", "", "X", ".ABCD", ""},
          {"TOOLONGNAME.BAT", 53, kBatchStatement, "", "", "TOOLONGNAME", ".BAT", ""},
          {"\\A?\\X.BAT", 52, kBatchStatement, "", "", "", "", ""},
          {"\\A*\\X.BAT", 52, kBatchStatement, "", "", "", "", ""},
          {"A: X", 53, kBatchStatement, "A:", "", "", "", " X"},
          {"", 53, kBatchStatement, "", "", "", "", ""},
          {" ", 53, kBatchStatement, "", "", "", "", " "},
          {"KIPA X", 0, kBatchStatement, "", "", "KIPA", "", " X"},
          // Command words are in capitals: in small letters they name a batch file.
          {"cls", 0, kBatchFile, "C:", "\\", "cls", ".BAT", ""},
      },
      Context());
}

TEST_F(ValidateSpecTest, DirectoriesEndByPosition62WithComponentsOfTwelveCharacters) {
  std::string thirty;
  // Thirty components of two characters make 60, and the closing backslash lands on position 61,
  // which is accepted. With one more component it lands on 63 and the text is refused with 52.
  for (int i = 0; i < 30; ++i) thirty += "\\A";
  std::string thirtyOne = thirty + "\\A";
  // The strings made by (thirty + "\\").c_str() are temporaries that last until the end of this
  // whole statement, so the rows must stay inside the call and not move to a variable.
  ExpectCases(
      {
          {thirty + "\\X.BAT", 0, kBatchFile, "C:", (thirty + "\\").c_str(), "X", ".BAT", ""},
          {thirtyOne + "\\X.BAT", 52, kBatchStatement, "", "", "", "", ""},
          {"\\ABCDEFGH.IJK\\X.BAT", 0, kBatchFile, "C:", "\\ABCDEFGH.IJK\\", "X", ".BAT", ""},
          // The limit counts in the text after its drive.
          {"A:" + thirty + "\\X.BAT", 0, kBatchFile, "A:", (thirty + "\\").c_str(), "X", ".BAT",
           ""},
          {"\\\\X.BAT", 52, kBatchStatement, "", "", "", "", ""},  // an empty component
          {"\\..\\X.BAT", 52, kBatchStatement, "", "", "", "", ""},
      },
      Context());
}

// In "AB:X" the colon is third, so it is an ordinary delimiter and starts the parameters. "A:B:C"
// gives its first colon to the drive and its second to the parameters. Whatever character precedes
// the colon is taken as the drive, so "1:X" fails as a drive with 51, not as a name.
TEST_F(ValidateSpecTest, ADriveIsTheFirstColonAsSecondCharacter) {
  ExpectCases(
      {
          {"AB:X", 0, kBatchFile, "C:", "\\", "AB", ".BAT", ":X"},
          {"A:B:C", 0, kBatchFile, "A:", "\\", "B", ".BAT", ":C"},
          {"1:X", 51, kBatchStatement, "1:", "", "", "", ""},
      },
      Context());
}

// "B:" and ":LOOP" pass in the first table because nothing stands where the name belongs. Here an
// overlong name, a misplaced asterisk or a lone period stands there, so the result is 53. In "
// :LOOP" the leading blank is the delimiter found, so the parameters begin with it and not with
// the colon that marks a label.
TEST_F(ValidateSpecTest, OnlyANameWithNothingInItsPlaceIsADriveChangeOrALabel) {
  ExpectCases(
      {
          {"B:TOOLONGNAME", 53, kBatchStatement, "B:", "", "TOOLONGNAME", "", ""},
          {"B:AB*", 53, kBatchStatement, "B:", "", "AB*", "", ""},
          {"B:.", 53, kBatchStatement, "B:", "", "", ".", ""},
          {"TOOLONGNAME:X", 53, kBatchStatement, "", "", "TOOLONGNAME", "", ":X"},
          {"AB*:X", 53, kBatchStatement, "", "", "AB*", "", ":X"},
          {"  :LOOP", 53, kBatchStatement, "", "", "", "", "  :LOOP"},
      },
      Context());
}

// The processor's drive is A: while the default stays C:, which shows where each default comes
// from. COMMAND and BASICA without a program take A:, but FORMAT and PAYROLL take C:. Once BASICA
// is given a program, the parts describe that program, and its drive defaults to C: again.
TEST_F(ValidateSpecTest, TheProcessorsOwnProgramsComeFromItsDrive) {
  ExpectCases(
      {
          {"COMMAND", 0, kProgram, "A:", "\\", "COMMAND", ".COM", ""},
          {"BASICA", 0, kProgram, "A:", "\\", "BASICA", ".COM", ""},
          {"BASICA   ", 0, kProgram, "A:", "\\", "BASICA", ".COM", ""},  // blanks only
          {"BASICA PROG", 0, kBasicaProgram, "C:", "\\", "PROG", ".BAS", ""},
          {"FORMAT", 0, kProgram, "C:", "\\", "FORMAT", ".COM", ""},
          {"PAYROLL", 0, kBatchFile, "C:", "\\", "PAYROLL", ".BAT", ""},
      },
      Context(1, "A:"));
}

// The text after BASIC or BASICA is split in a pass of its own, and the class set before it
// survives a failure there: "BASICA E:PROG" is still a BASICA program with code 51, whereas a
// plain "E:PAY.MNU" falls back to a batch statement.
TEST_F(ValidateSpecTest, TheBasicProgramPassKeepsWhatItHeldOnFailure) {
  ExpectCases(
      {
          // No drive change and no label in the program's own pass.
          {"BASIC B:", 53, kBasicProgram, "B:", "", "", "", ""},
          {"BASIC :X", 53, kBasicProgram, "", "", "", "", ":X"},
          {"BASICA E:PROG", 51, kBasicaProgram, "E:", "", "", "", ""},
          // The name is not looked up again.
          {"BASIC CLS", 0, kBasicProgram, "C:", "\\", "CLS", ".BAS", ""},
      },
      Context());
}

// The number is the letter's code less 64, so A is 1 and a small b is 98 - 64 = 34. That lies
// outside the eight-entry table and gives flags 0. A text that uses no drive, such as ECHO HELLO,
// has number 0 and flags 0.
TEST_F(ValidateSpecTest, DriveFlagsAreThoseOfTheDriveUsed) {
  struct Case {
    const char* text;
    int driveNumber;
    std::uint8_t driveFlags;
  } cases[] = {
      {"PAYROLL", 3, 0xE1},   {"B:\\MENUS\\PAY.MNU", 2, 0xE4},
      {"D:PAY.MNU", 4, 0xE0}, {"E:PAY.MNU", 5, 0},
      {"A:CLS", 1, 0xE4},     {"B:", 2, 0xE4},
      {"ECHO HELLO", 0, 0},   {"b:PAY.MNU", 'b' - 64, 0},
  };
  for (const Case& c : cases) {
    SpecParts parts = checks::ValidateSpec(c.text, Context());
    EXPECT_EQ(parts.driveNumber, c.driveNumber) << c.text;
    EXPECT_EQ(parts.driveFlags, c.driveFlags) << c.text;
  }
}

// I: is drive 9 and Z: is drive 26, both past the eight entries. Flags of 0 refuse a drive written
// in the text, but not one filled in by default, so PAYROLL and COMMAND still pass here.
TEST_F(ValidateSpecTest, DrivesBeyondHHaveNoFlags) {
  SpecContext context = Context();
  context.defaultDrive = 9;
  context.defaultDriveText = "I:";
  context.shellDrive = 26;
  context.shellDriveText = "Z:";
  SpecParts batch = checks::ValidateSpec("PAYROLL", context);
  EXPECT_EQ(batch.resultCode, 0);
  EXPECT_EQ(batch.driveText, "I:");
  EXPECT_EQ(batch.driveFlags, 0);
  SpecParts processor = checks::ValidateSpec("COMMAND", context);
  EXPECT_EQ(processor.resultCode, 0);
  EXPECT_EQ(processor.driveNumber, 26);
  EXPECT_EQ(processor.driveFlags, 0);
  // Only an explicit drive is tested for existence, and only 0xE0 refuses a menu file.
  EXPECT_EQ(checks::ValidateSpec("PAY.MNU", context).resultCode, 0);
  EXPECT_EQ(checks::ValidateSpec("I:PAY.MNU", context).resultCode, 51);
}

TEST_F(ValidateSpecTest, ALongerTextIsCheckedAsItStands) {
  // These 301 characters must come back whole, with no cut and no refusal for length.
  std::string parameters = " " + std::string(300, 'P');
  ExpectCases(
      {{"PAYROLL" + parameters, 0, kBatchFile, "C:", "\\", "PAYROLL", ".BAT", parameters.c_str()}},
      Context());
}

// Positions count from 1, and 0 means no delimiter. The lowest character code wins, not the
// leftmost place: in "X]Y[Z" the bracket [ at 4 has a lower code than ] at 2, so the answer is 4.
// Backslash, period, question mark and asterisk are not delimiters. The \xE9 row shows that a byte
// above 0x7F must not sort below the slash, as it would if compared as a negative char.
TEST(FindDelimiterTest, GivesTheFirstOccurrenceOfTheLowestCodedDelimiter) {
  struct Case {
    // A string_view carries its length, so the row with an embedded NUL reaches the function
    // whole. Some literals are split because a following B would be read as another digit of the
    // hex escape.
    std::string_view text;
    int position;
  } cases[] = {
      {"PROG/X Y", 7},
      {"PROG/X", 5},
      {"", 0},
      {"\\DIR\\NAME.EXT?*", 0},
      {"A+B,C", 2},
      {"X]Y[Z", 4},
      {"A\x01"
       "B C",
       2},
      {std::string_view("A\0B", 3), 2},
      {"A:B;C", 2},
      {"AB\x7F|", 4},
      {"A\xE9"
       "B/",
       4},
      {"A}{B", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(checks::FindDelimiter(c.text), c.position) << c.text;
}

// The part is split at its first period, with up to eight characters for the name and four for the
// extension, period included: "A.B.C" gives ".B.C" and passes, while "A.B.CD" gives five
// characters and fails. Wildcards that are fine in a file name are refused in a directory. A
// question mark there leaves both parts empty, but an asterisk still returns them split.
TEST(CheckNamePartTest, AcceptsNamesAndExtensionsWithinTheirLimits) {
  struct Case {
    const char* part;
    bool asDirectory;
    bool ok;
    const char* name;
    const char* extension;
  } cases[] = {
      {"PAY.MNU", false, true, "PAY", ".MNU"},
      {"A.B.C", false, true, "A", ".B.C"},
      {"A.B.CD", false, false, "A", ".B.CD"},
      {"ABCDEFGH", false, true, "ABCDEFGH", ""},
      {"ABCDEFGHI", false, false, "ABCDEFGHI", ""},
      {".MNU", false, false, "", ".MNU"},
      {"X.", false, true, "X", "."},
      {"*", false, true, "*", ""},
      {"*.*", false, true, "*", ".*"},
      {"A?.?", false, true, "A?", ".?"},
      {"*", true, false, "*", ""},
      {"X.*", true, false, "X", ".*"},
      {"A?", true, false, "", ""},
      {"X.?", true, false, "", ""},
      {"ABCDEFGH.IJK", true, true, "ABCDEFGH", ".IJK"},
  };
  for (const Case& c : cases) {
    checks::NamePart part = checks::CheckNamePart(c.part, c.asDirectory);
    EXPECT_EQ(part.ok, c.ok) << c.part;
    EXPECT_EQ(part.name, c.name) << c.part;
    EXPECT_EQ(part.extension, c.extension) << c.part;
  }
}

// A lone backslash is the root directory and has to survive, so two backslashes become one and one
// stays as it is.
TEST(StripTrailingBackslashTest, RemovesOneBackslashButLeavesTheRoot) {
  EXPECT_EQ(checks::StripTrailingBackslash("\\MENUS\\"), "\\MENUS");
  EXPECT_EQ(checks::StripTrailingBackslash("\\"), "\\");
  EXPECT_EQ(checks::StripTrailingBackslash("\\\\"), "\\");
  EXPECT_EQ(checks::StripTrailingBackslash("\\MENUS"), "\\MENUS");
  EXPECT_EQ(checks::StripTrailingBackslash(""), "");
}

TEST(ValidateSpecShellTest, ReadsTheShellsDrivesAndTheResidentDriveTable) {
  testing_machine::TestShell t;
  t.AttachArea();
  // Drive n has its flags at resident byte 800 + n, so A: to H: fill bytes 801 to 808.
  for (std::size_t n = 0; n < kDriveTable.size(); ++n) t.test.resident()[801 + n] = kDriveTable[n];
  t.test.resident()[812] = 0xE4;  // beyond the table: never a drive's flags
  t.shell.state.defaultDrive = 2;
  t.shell.state.defaultDriveText = "B:";
  t.shell.state.shellDrive = 3;
  t.shell.state.shellDriveText = "C:";

  SpecParts menu = checks::ValidateSpec(t.shell, "D:PAY.MNU");
  EXPECT_EQ(menu.resultCode, 51);
  EXPECT_EQ(menu.commandClass, CommandClass::kMenuFile);
  EXPECT_EQ(menu.driveFlags, 0xE0);

  SpecParts processor = checks::ValidateSpec(t.shell, "COMMAND /C");
  EXPECT_EQ(processor.resultCode, 0);
  EXPECT_EQ(processor.driveText, "C:");
  EXPECT_EQ(processor.driveFlags, 0xE1);
  // B: and C: have different flags, so 0xE4 here and 0xE1 above show that PAYROLL used the default
  // drive and COMMAND the processor's.
  EXPECT_EQ(checks::ValidateSpec(t.shell, "PAYROLL").driveFlags, 0xE4);

  // L: is drive 12 and would fall on byte 812, which holds 0xE4 from above. Flags of 0 prove that
  // the lookup stops at the end of the table.
  t.shell.state.defaultDrive = 12;
  t.shell.state.defaultDriveText = "L:";
  EXPECT_EQ(checks::ValidateSpec(t.shell, "PAYROLL").driveFlags, 0);
}

}  // namespace

#include "checks/locate_file.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "state/error_trap.hpp"
#include "support/test_shell.hpp"
#include "ui/field_editor.hpp"
#include "ui/message_catalogue.hpp"
#include "ui/operator_error_trap.hpp"
#include "ui/screen_frame.hpp"

namespace checks {

using state::CommandClass;
using state::SpecParts;
namespace {

namespace fs = std::filesystem;

constexpr int kA = 1, kB = 2, kC = 3;
constexpr pc::KeyPress kCtrlBreak{0, 0};

// Shows the main menu's lines on page 1, where prompts and reports appear.
void ShowMainMenuLines(state::Shell& shell) {
  ui::ResetFieldSettings(shell.state);
  shell.state.activePage = 1;
  shell.state.visiblePage = 1;
  ui::ApplyPages(shell);
  shell.state.frame.promptText = "Enter a command";
  shell.state.frame.messageText = "MAIN MENU";
  ui::ShowPromptLine(shell);
}

// The test machine's drives: A: takes diskettes with a volume check, B: diskettes without one,
// C: is the hard disk. Diskettes are directories of their own beside the drives.
class LocateFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.SetColours(7, 1, 14);
    ShowMainMenuLines(t.shell);
  }

  fs::path Diskette(const std::string& name) {
    fs::path dir = t.test.root() / "diskettes" / name;
    fs::create_directories(dir);
    return dir;
  }
  void Insert(int drive, const fs::path& diskette, const std::string& label) {
    t.test.machine().drives.Mount(drive, pc::Medium{diskette, label});
  }
  void Eject(int drive) { t.test.machine().drives.Mount(drive, std::nullopt); }
  static void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "menu";
  }
  // The parts the check leaves for a file specification on `drive`, with the drive's table byte.
  void Spec(int drive, const std::string& directory, const std::string& name,
            const std::string& extension, const std::string& volumeId) {
    SpecParts& parts = file;
    parts = {};
    parts.commandClass = CommandClass::kMenuFile;
    parts.driveNumber = drive;
    parts.driveText = std::string(1, static_cast<char>('A' + drive - 1)) + ":";
    parts.driveFlags = t.test.config().drives[static_cast<std::size_t>(drive - 1)]->tableByte;
    parts.directory = directory;
    parts.name = name;
    parts.extension = extension;
    t.shell.workingEntry.volumeId = volumeId;
  }
  std::string Message(int number) {
    return ui::MessageText(number, file, t.shell.workingEntry).value_or("");
  }
  std::string CurrentDirectory(int drive) { return t.test.dos().CurrentDirectory(drive); }

  testing_machine::TestShell t;
  SpecParts file;  // as Spec leaves it
};

TEST_F(LocateFileTest, NoVolumeCheckForAnyLabelAnEmptyOneOrADriveWithoutBitTwo) {
  struct Case {
    const char* volumeId;
    std::uint8_t driveFlags;
    const char* labelInDrive;
  };
  const Case cases[] = {
      {"*", 0xE4, "STOCK"},
      {"", 0xE4, "STOCK"},
      {"PAYDISK", 0xE1, "STOCK"},
      {"PAYDISK", 0xE4, "PAYDISK"},          // the right diskette: no prompt either
      {"PAYROLL2024", 0xE4, "PAYROLL2024"},  // an 11-character label, found as 8 + 3
  };
  fs::path diskette = Diskette("stock");
  Touch(diskette / "PAY.MNU");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volumeId + std::string(" on a drive with flags ") +
                 std::to_string(c.driveFlags));
    Insert(kA, diskette, c.labelInDrive);
    Spec(kA, "\\", "PAY", ".MNU", c.volumeId);
    file.driveFlags = c.driveFlags;
    EXPECT_EQ(LocateFile(t.shell, file), 0);  // a prompt would wait for a key the script lacks
  }
  EXPECT_TRUE(t.test.speaker().tones().empty());
}

TEST_F(LocateFileTest, AsksForTheDisketteByItsLabelUntilItIsInTheDrive) {
  fs::path stock = Diskette("stock"), paydisk = Diskette("paydisk");
  Touch(stock / "MENUS" / "PAY.MNU");  // the same file on the wrong diskette does not count
  Touch(paydisk / "MENUS" / "PAY.MNU");
  Insert(kA, stock, "STOCK");
  Spec(kA, "\\MENUS\\", "PAY", ".MNU", "PAYDISK");

  std::vector<std::string> messages, prompts;
  auto readPrompt = [&] {
    messages.push_back(t.MessageLine());
    prompts.push_back(t.PromptLine());
  };
  auto& keyboard = t.test.keyboard();
  keyboard.Then(readPrompt);
  keyboard.Type("\r");  // still the diskette labelled STOCK: asked again
  keyboard.Then([&] {
    readPrompt();
    Insert(kA, paydisk, "PAYDISK");
  });
  keyboard.Type("\r");

  EXPECT_EQ(LocateFile(t.shell, file), 0);
  EXPECT_EQ(messages, std::vector<std::string>(2, "Insert PAYDISK in Drive A:"));
  EXPECT_EQ(prompts, std::vector<std::string>(2, "Press \x11\xC4\xC4\xD9 to Continue..."));
  EXPECT_EQ(CurrentDirectory(kA), "MENUS");
  EXPECT_EQ(t.MessageLine(), "MAIN MENU");  // the caller's lines are back
  EXPECT_EQ(t.PromptLine(), "Enter a command");
}

TEST_F(LocateFileTest, CtrlBreakAtTheInsertPromptLeavesForTheSignOffScreen) {
  Insert(kA, Diskette("stock"), "STOCK");
  Spec(kA, "\\", "PAY", ".MNU", "PAYDISK");
  t.test.keyboard().Press(kCtrlBreak);
  EXPECT_THROW(LocateFile(t.shell, file), ui::IdleLimitReached);
}

TEST_F(LocateFileTest, ChangesTheDirectoryOfTheFilesDriveOnly) {
  fs::path b = t.test.DriveDirectory(kB);
  Touch(b / "PAY.MNU");
  Touch(b / "menus" / "stock.mnu");  // host names in any case

  Spec(kB, "\\MENUS\\", "STOCK", ".MNU", "");
  EXPECT_EQ(LocateFile(t.shell, file), 0);
  EXPECT_EQ(CurrentDirectory(kB), "MENUS");

  Spec(kB, "\\", "PAY", ".MNU", "");  // the root: B:\ , then B:PAY.MNU
  EXPECT_EQ(LocateFile(t.shell, file), 0);
  EXPECT_EQ(CurrentDirectory(kB), "");
  EXPECT_EQ(t.test.dos().CurrentDrive(), kC);
}

TEST_F(LocateFileTest, AMissingDirectoryGives58AndAMissingFile59) {
  fs::create_directories(t.test.DriveDirectory(kB) / "MENUS");

  Spec(kB, "\\NOWHERE\\", "PAY", ".MNU", "");
  EXPECT_EQ(LocateFile(t.shell, file), 58);
  EXPECT_EQ(Message(58), "SYS058 - DIRECTORY PATH '\\NOWHERE\\' NOT FOUND");
  EXPECT_EQ(CurrentDirectory(kB), "");

  Spec(kB, "\\MENUS\\", "PAY", ".MNU", "");
  EXPECT_EQ(LocateFile(t.shell, file), 59);
  EXPECT_EQ(Message(59), "SYS059 - FILE 'PAY.MNU' NOT FOUND");
  EXPECT_EQ(CurrentDirectory(kB), "MENUS");  // stays, for the caller to create the file there
}

TEST_F(LocateFileTest, WildcardsInTheNameFindAnyMatchingFile) {
  Touch(t.test.DriveDirectory(kC) / "MENUS" / "PAYROLL.MNU");
  struct Case {
    const char* name;
    const char* extension;
    int result;
  };
  const Case cases[] = {{"PAY*", ".MNU", 0},    {"*", ".*", 0},         {"PAYROLL?", ".MN?", 0},
                        {"P?YROLL", ".MNU", 0}, {"STOCK*", ".MNU", 59}, {"PAY?", ".MNU", 59}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + c.extension);
    Spec(kC, "\\MENUS\\", c.name, c.extension, "");
    EXPECT_EQ(LocateFile(t.shell, file), c.result);
  }
}

TEST_F(LocateFileTest, AnEmptyDriveRaises202InTheVolumeCheckAnd201InTheDirectoryChange) {
  struct Case {
    int drive;
    const char* volumeId;
    int errorNumber;
  };
  const Case cases[] = {{kA, "PAYDISK", 202}, {kA, "*", 201}, {kB, "", 201}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drive);
    Eject(c.drive);
    Spec(c.drive, "\\", "PAY", ".MNU", c.volumeId);
    t.trap.reports.clear();
    EXPECT_THROW(LocateFile(t.shell, file), state::AbortRun);  // the trap's default answer
    ASSERT_EQ(t.trap.reports.size(), 1u);
    EXPECT_EQ(t.trap.reports[0].errorNumber, c.errorNumber);
    EXPECT_GE(t.trap.reports[0].statementNumber, 40000);
    EXPECT_LE(t.trap.reports[0].statementNumber, 40220);
  }
}

TEST_F(LocateFileTest, AGivenTextIsCheckedFirstAndARefusedOneLeavesTheDiskAlone) {
  t.AttachArea();
  Touch(t.test.DriveDirectory(kB) / "MENUS" / "PAY.MNU");
  EXPECT_EQ(LocateFile(t.shell, "B:\\MENUS\\PAY.MNU").result, 0);
  EXPECT_EQ(CurrentDirectory(kB), "MENUS");

  Eject(kA);  // touching the drive would raise a device error
  t.shell.workingEntry.volumeId = "PAYDISK";
  EXPECT_EQ(LocateFile(t.shell, "A:\\MENUS\\PAYROLLXYZ.MNU").result, 53);
  EXPECT_EQ(LocateFile(t.shell, "Q:\\PAY.MNU").result, 51);
  EXPECT_TRUE(t.trap.reports.empty());
}

// A trap that goes on after the failing step: the step after the failure is the location
// itself, so the file is looked for again rather than reported found.
class GoingOnTrap final : public state::ErrorTrap {
 public:
  explicit GoingOnTrap(std::function<void(int)> onReport) : onReport_(std::move(onReport)) {}
  state::Recovery Report(const dos::RunError&, int) override {
    onReport_(++reports);
    return state::Recovery::kIgnore;
  }
  int reports = 0;

 private:
  std::function<void(int)> onReport_;
};

TEST_F(LocateFileTest, GoingOnAfterAFailureLocatesTheFileAgain) {
  Touch(t.test.DriveDirectory(kB) / "PAY.MNU");
  Eject(kB);
  GoingOnTrap trap([&](int report) {
    if (report == 2) Insert(kB, t.test.DriveDirectory(kB), "");
  });
  state::Shell shell{t.dos, t.video, t.keyboard, t.clock, t.sound, t.area, trap};
  Spec(kB, "\\", "PAY", ".MNU", "");
  EXPECT_EQ(LocateFile(shell, file), 0);
  EXPECT_EQ(trap.reports, 2);
}

// The operator's trap: Retry after a device error starts again at the volume check, so the
// diskette put in meanwhile is checked by its label.
TEST_F(LocateFileTest, RetryAfterADeviceErrorStartsAgainAtTheVolumeCheck) {
  ui::OperatorErrorTrap trap;
  state::Shell shell{t.dos, t.video, t.keyboard, t.clock, t.sound, t.area, trap};
  trap.Install(shell);
  shell.state.foreColour = 7;
  shell.state.backColour = 1;
  shell.state.highlightColour = 14;
  ShowMainMenuLines(shell);

  fs::path stock = Diskette("stock"), paydisk = Diskette("paydisk");
  Touch(paydisk / "PAY.MNU");
  Eject(kA);
  Spec(kA, "\\", "PAY", ".MNU", "PAYDISK");
  shell.workingEntry = t.shell.workingEntry;

  std::string report, options, insert;
  auto& keyboard = t.test.keyboard();
  keyboard.Then([&] {
    report = t.MessageLine();
    options = t.PromptLine();
    Insert(kA, stock, "STOCK");
  });
  keyboard.Type("1");
  keyboard.Then([&] {
    insert = t.MessageLine();
    Insert(kA, paydisk, "PAYDISK");
  });
  keyboard.Type("\r");

  EXPECT_EQ(LocateFile(shell, file), 0);
  EXPECT_EQ(report, "ASM003 - ERROR 22 IN FIND PROC");
  EXPECT_EQ(options, "RECOVERY OPTIONS - 1=Retry 2=Ignore 3=Abort");
  EXPECT_EQ(insert, "Insert PAYDISK in Drive A:");
  EXPECT_EQ(t.MessageLine(), "MAIN MENU");
}

}  // namespace
}  // namespace checks

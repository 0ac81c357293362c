#include "editor/menu_editor.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/main_menu.hpp"
#include "menus/menu_file_store.hpp"
#include "menus/menu_record_bytes.hpp"
#include "support/file_contents.hpp"
#include "support/test_shell.hpp"

namespace editor {
namespace {

using namespace std::chrono_literals;
using state::ScreenId;
using testing_machine::FileContents;
namespace fs = std::filesystem;

// Codes for Extended, used for keys that type no character. At an entry prompt kUp and kShiftTab
// both mean Back.
constexpr std::uint8_t kF6 = 64, kF7 = 65, kF9 = 67, kF10 = 68, kF19 = 92, kF29 = 102, kUp = 72,
                       kShiftTab = 15;
const std::string kEscape = "\x1b";  // clears a field

// A record and its place in the file. Places count from 1, as the selection numbers do; place 41
// holds the link to the parent menu.
struct Entry {
  int n;
  state::MenuRecord record;
};

// Gives the encoded record as a string, to be put into or compared with file contents. Copying by
// range keeps zero bytes that a C string would end at.
std::string RecordBytes(const state::MenuRecord& record) {
  menus::RecordBytes bytes = menus::EncodeRecord(record);
  return std::string(bytes.begin(), bytes.end());
}

// The main menu with the editor on the test machine, signed on with level 0, its current menu
// C:\MENUS\MAIN.MNU; SALES and EMPTY are its children. The programs the tests name on C: are
// there, as the editor looks them up.
class MenuEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.AttachArea();
    t.ShowPage(1);
    t.shell.state.signedOnUser = 1;
    fs::create_directories(Menus());
    WriteMenu("MAIN.MNU", {{1, {"PAYROLL", "", "C:\\PAY.EXE", 0}},
                           {2, {"LEVEL TWO", "", "C:\\TWO.EXE", 2}},
                           {30, {"SALES MENU", "", "C:\\MENUS\\SALES.MNU", 0}},
                           {31, {"NEW MENU", "", "C:\\MENUS\\NEW.MNU", 4}},
                           {32, {"EMPTY MENU", "", "C:\\MENUS\\EMPTY.MNU", 0}}});
    WriteMenu("SALES.MNU", {{1, {"QUOTES", "", "C:\\QUOTES.EXE", 0}},
                            {41, {"DARO Main Menu", "", "C:\\MENUS\\MAIN.MNU", 0}}});
    WriteMenu("EMPTY.MNU", {{41, {"DARO Main Menu", "", "C:\\MENUS\\MAIN.MNU", 0}}});
    t.area.StoreCurrentMenu("DARO Main Menu", "", "C:\\MENUS\\MAIN.MNU");
    for (const char* program : {"STOCK.EXE", "OTHER.EXE", "PROG.EXE"}) {
      std::ofstream(t.test.DriveDirectory(3) / program) << "program";
    }
  }

  // The host directory behind C:\MENUS; drive 3 is C:.
  fs::path Menus() const { return t.test.DriveDirectory(3) / "MENUS"; }
  // Starts from an empty menu and overwrites whole records, so the file keeps its length: entry 3
  // begins after two records. An earlier file of that name is replaced, which lets a test swap the
  // menu from SetUp. Places start at 1; a 0 would wrap to a huge offset and make replace throw.
  void WriteMenu(const std::string& name, const std::vector<Entry>& entries) {
    std::string file = menus::EmptyMenuFile();
    for (const Entry& e : entries) {
      file.replace(static_cast<std::size_t>(e.n - 1) * menus::kRecordSize, menus::kRecordSize,
                   RecordBytes(e.record));
    }
    std::ofstream(Menus() / name, std::ios::binary) << file;
  }
  // Reads the file anew at each call, so a check in the middle of the script sees what has been
  // written up to then.
  std::string Record(const std::string& name, int n) {
    return FileContents(Menus() / name)
        .substr(static_cast<std::size_t>(n - 1) * menus::kRecordSize, menus::kRecordSize);
  }

  // Runs the main menu and the editor from Show menu until they hand over to another screen.
  ScreenId Run() {
    ScreenId next = ScreenId::kShowMenu;
    // Each screen returns the one to show next, and the first without a case here ends the loop.
    // There is no limit on rounds, so a script has to finish with a key that leaves the main menu.
    for (;;) {
      switch (next) {
        case ScreenId::kShowMenu:
          next = core::ShowMenu(t.shell);
          break;
        case ScreenId::kOpenMenu:
          next = core::OpenMenuScreen(t.shell);
          break;
        case ScreenId::kPrompt:
          next = core::Prompt(t.shell);
          break;
        case ScreenId::kMenuEditor:
          next = RunMenuEditor(t.shell);
          break;
        default:
          return next;
      }
    }
  }
  // Ends the editor with F10 and leaves the main menu with F7; true when both did so.
  void EndAndRun() {
    // To be called with the script back at the selection prompt, where F10 is on offer. The main
    // prompt is read between the two keys, while the main menu is waiting. A failed assertion
    // returns from this helper only; the checks behind the call still run.
    keys().Extended(kF10);
    keys().Then([this] { mainPrompt = t.PromptLine(); });
    keys().Extended(kF7);
    ASSERT_EQ(Run(), ScreenId::kMessageQueue);
  }
  // Escape removes the text offered, so an empty argument enters an empty field. A bare Enter
  // instead accepts what is shown.
  void Field(const std::string& text) { keys().Type(kEscape + text + "\r"); }
  // Keeps what the message line shows at the next wait for a key, then lets a message run out.
  void Shown() {
    // The line is read before the pause, because the message is gone after it.
    keys().Then([this] { shown.push_back(t.MessageLine()); });
    keys().Pause(7s);
  }
  void Look(std::function<void()> check) { keys().Then(std::move(check)); }
  // Rows and columns count from 1 as on the screen, hence the step back by one for substr.
  std::string Cells(int row, int column, int count) {
    return t.test.Row(1, row).substr(static_cast<std::size_t>(column - 1),
                                     static_cast<std::size_t>(count));
  }
  testing_machine::ScriptedKeyboard& keys() { return t.test.keyboard(); }

  testing_machine::TestShell t;
  std::vector<std::string> shown;
  std::string mainPrompt;
};

TEST_F(MenuEditorTest, ANewEntryIsWrittenByteForByteAndF10GoesBackToTheMainPrompt) {
  keys().Extended(kF29);
  Look([this] {
    EXPECT_NE(t.test.Row(1, 1).find(" EDITOR - DARO Main Menu "), std::string::npos);
    EXPECT_EQ(t.PromptLine(), "Enter Selection:");
    EXPECT_EQ(t.MessageLine(), "F6 Delete  F9 Menu  F10 End");
  });
  keys().Type("7\r");
  Look([this] {
    EXPECT_EQ(t.PromptLine(), "Enter Menu Name");
    EXPECT_EQ(t.MessageLine(), "F9 Menu");
    EXPECT_EQ(t.test.CellAt(1, 9, 5).attribute, 0x1E);  // the title cell in the highlight colour
  });
  Field("STOCK");
  Look([this] { EXPECT_EQ(t.PromptLine(), "Filespec:"); });
  Field("A:\\STOCK.EXE");
  Look([this] { EXPECT_EQ(t.PromptLine(), "Volume ID:"); });
  Field("PAYDISK");
  Look([this] {
    EXPECT_EQ(t.PromptLine(), "Security Level (0-9): 0");
    EXPECT_EQ(Record("MAIN.MNU", 7), RecordBytes({}));  // nothing written yet
  });
  Field("5");
  Look([this] {
    // The prompts ask for title, filespec, label and level, but the record holds the label before
    // the filespec.
    EXPECT_EQ(Record("MAIN.MNU", 7), RecordBytes({"STOCK", "PAYDISK", "A:\\STOCK.EXE", 5}));
    // Entry 1 stands on row 3, so entry 7 is on row 9.
    EXPECT_EQ(Cells(9, 2, 8), " 7 STOCK");
    EXPECT_EQ(t.test.CellAt(1, 9, 5).attribute, 0x17);  // normal again
    EXPECT_EQ(t.PromptLine(), "Enter Selection:");
  });
  EndAndRun();
  EXPECT_EQ(mainPrompt, "Command \x10");
  EXPECT_NE(t.test.Row(1, 1).find(" DARO Main Menu "), std::string::npos);
  EXPECT_FALSE(t.shell.state.screenFlags.enterMenuEditor);
  // The record was rewritten in place, so the file has not grown.
  EXPECT_EQ(FileContents(Menus() / "MAIN.MNU").size(), 7093u);
}

// The menu file is located again for each write: one that has gone meanwhile is named, and
// nothing is written.
TEST_F(MenuEditorTest, AWriteIntoAMenuThatHasGoneNamesItsFile) {
  keys().Extended(kF29);
  keys().Type("7\r");
  Field("STOCK");
  Field("C:\\STOCK.EXE");
  Field("");  // no volume label
  Look([this] { fs::remove(Menus() / "MAIN.MNU"); });
  Field("5");
  Shown();
  EndAndRun();
  EXPECT_EQ(shown, std::vector<std::string>{"SYS059 - FILE 'MAIN.MNU' NOT FOUND"});
  EXPECT_FALSE(fs::exists(Menus() / "MAIN.MNU"));
}

TEST_F(MenuEditorTest, BackingOutOfEveryPromptWritesNothing) {
  std::string before = FileContents(Menus() / "MAIN.MNU");
  keys().Extended(kF29);
  keys().Type("1\r");
  Field("CHANGED");
  Field("C:\\OTHER.EXE");
  // C: takes an empty label, unlike A: in the refusal test.
  Field("");
  Look([this] { EXPECT_EQ(t.PromptLine(), "Security Level (0-9): 0"); });
  keys().Extended(kUp);
  Look([this] { EXPECT_EQ(t.PromptLine(), "Volume ID:"); });
  keys().Extended(kUp);
  // The prompt offers the text just typed, not the C:\PAY.EXE still in the file.
  Look([this] { EXPECT_EQ(t.PromptLine(), "Filespec: C:\\OTHER.EXE"); });
  keys().Extended(kShiftTab);
  Look([this] { EXPECT_EQ(t.PromptLine(), "Enter Menu Name"); });
  keys().Extended(kShiftTab);
  Look([this] {
    EXPECT_EQ(t.PromptLine(), "Enter Selection:");
    EXPECT_EQ(t.test.CellAt(1, 3, 5).attribute, 0x17);
  });
  // A statement skips the volume label, and Back from the level goes to the Filespec prompt.
  keys().Type("2\r\r");
  Field("CLS");
  Look([this] { EXPECT_EQ(t.PromptLine(), "Security Level (0-9): 2"); });
  keys().Extended(kUp);
  Look([this] { EXPECT_EQ(t.PromptLine(), "Filespec: CLS"); });
  // Two more steps back, from Filespec to the title and on to the selection prompt, where F10
  // works.
  keys().Extended(kUp);
  keys().Extended(kUp);
  EndAndRun();
  EXPECT_EQ(FileContents(Menus() / "MAIN.MNU"), before);
}

TEST_F(MenuEditorTest, AStatementOrInternalCommandLosesTheVolumeLabel) {
  WriteMenu("MAIN.MNU", {{1, {"PAYROLL", "PAYDISK", "A:\\PAY.EXE", 0}},
                         {2, {"TOOLS", "TOOLDISK", "A:\\TOOLS.EXE", 0}}});
  keys().Extended(kF29);
  keys().Type("1\r\r");
  Field("CLS");  // a batch statement
  keys().Type("\r");
  keys().Type("2\r\r");
  Field("DIR C:");  // an internal command
  keys().Type("\r");
  EndAndRun();
  EXPECT_EQ(Record("MAIN.MNU", 1), RecordBytes({"PAYROLL", "", "CLS", 0}));
  EXPECT_EQ(Record("MAIN.MNU", 2), RecordBytes({"TOOLS", "", "DIR C:", 0}));
}

TEST_F(MenuEditorTest, ALongSpecificationGoesOnInTheSecondLine) {
  // 12 characters up to and including the space, and 84 behind them.
  const std::string spec = "C:\\PROG.EXE " + std::string(84, 'Q');  // 96 characters
  const std::string longer = spec + "XYZ123";
  ASSERT_EQ(longer.size(), 102u);
  WriteMenu("MAIN.MNU", {{3, {"LONG", "", spec, 0}}});
  keys().Extended(kF29);
  keys().Type("3\r\r");
  Look([this, spec] {
    // A line has 78 cells and the prompt takes 10, which leaves 68 for the text. The other 28
    // characters go below, indented by 10 and followed by 40 blanks: 10 + 28 + 40 = 78.
    EXPECT_EQ(t.PromptLine(), "Filespec: " + spec.substr(0, 68));
    EXPECT_EQ(Cells(25, 2, 78), std::string(10, ' ') + spec.substr(68) + std::string(40, ' '));
  });
  keys().Type("\r");               // the first line as it stands, then the second behind its text
  // After the second line, one Enter accepts the empty label and the 6 is typed over the level
  // shown.
  keys().Type("\tXYZ123\r\r6\r");  // Tab goes to the end of the text
  EndAndRun();
  EXPECT_EQ(Record("MAIN.MNU", 3), RecordBytes({"LONG", "", longer, 6}));
}

TEST_F(MenuEditorTest, RefusalsAskAgain) {
  t.shell.state.userLevel = 0;
  keys().Extended(kF29);
  keys().Type("8\r");
  Field("BAD");
  Field("Q:\\PROG.EXE");
  Shown();  // no such drive
  Field("A:\\PROG.EXE");
  // The first three fail for a character in them, the last for being empty.
  for (const char* label : {"MY DISK", "DATA.1", "A+B", ""}) {  // drive A checks its label
    Field(label);
    Shown();
  }
  Field("*");
  Field(",");  // no plain number: level 0
  EndAndRun();
  // One refusal of the drive and four of the label.
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown[0].substr(0, 6), "SYS051");
  for (std::size_t k = 1; k < 5; ++k) EXPECT_EQ(shown[k], "SYS050 - INVALID VOLUME LABEL") << k;
  EXPECT_EQ(Record("MAIN.MNU", 8), RecordBytes({"BAD", "*", "A:\\PROG.EXE", 0}));
}

// A file the host has where the drive shows none, such as a symbolic link that leads off the
// drive (or a directory on its way that does), is refused with the message its run would give;
// a link that stays on the drive is taken.
TEST_F(MenuEditorTest, AFileTheDriveDoesNotShowIsRefusedAsItsRunWouldRefuseIt) {
  fs::path util = t.test.DriveDirectory(3) / "UTIL";
  fs::create_directories(util);
  std::ofstream(util / "PAY.EXE") << "pay";
  fs::create_symlink("/usr/bin/uptime", util / "UPTIME.EXE");
  fs::create_symlink(fs::temp_directory_path(), util / "OUTSIDE");
  fs::create_symlink("PAY.EXE", util / "INSIDE.EXE");
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"C:\\UTIL\\UPTIME.EXE -p", "SYS059 - FILE 'UPTIME.EXE' NOT FOUND"},
      {"C:\\UTIL\\OUTSIDE\\X.EXE", "SYS058 - DIRECTORY PATH '\\UTIL\\OUTSIDE\\' NOT FOUND"},
  };
  keys().Extended(kF29);
  keys().Type("8\r");
  Field("LINKED");
  for (const auto& [spec, message] : refused) {
    Field(spec);
    Shown();
  }
  Field("C:\\UTIL\\INSIDE.EXE");
  Look([this] { EXPECT_EQ(t.PromptLine(), "Volume ID:"); });
  Field("");
  Field("0");
  EndAndRun();
  ASSERT_EQ(shown.size(), refused.size());
  for (std::size_t k = 0; k < refused.size(); ++k) EXPECT_EQ(shown[k], refused[k].second) << k;
  EXPECT_EQ(Record("MAIN.MNU", 8), RecordBytes({"LINKED", "", "C:\\UTIL\\INSIDE.EXE", 0}));
  EXPECT_TRUE(t.trap.reports.empty());
}

// A file that is not on the drive at all may be installed later: the entry is taken as typed.
TEST_F(MenuEditorTest, AFileNotThereYetIsTaken) {
  keys().Extended(kF29);
  keys().Type("8\r");
  Field("LATER");
  Field("C:\\UTIL\\GONE");
  Look([this] { EXPECT_EQ(t.PromptLine(), "Volume ID:"); });
  Field("");
  Field("0");
  EndAndRun();
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(Record("MAIN.MNU", 8), RecordBytes({"LATER", "", "C:\\UTIL\\GONE", 0}));
}

TEST_F(MenuEditorTest, AnEntryBelowTheUsersLevelIsDenied) {
  keys().Extended(kF29);
  // A lower number ranks higher: entry 2 has level 2, so a user of level 3 may not change it. The
  // level is set only once the editor is running.
  Look([this] { t.shell.state.userLevel = 3; });  // as if level 3 had reached the editor
  keys().Type("2\r");
  Shown();
  Look([this] { t.shell.state.userLevel = 0; });
  EndAndRun();
  EXPECT_EQ(shown, std::vector<std::string>{"SYS011 - ACCESS DENIED TO THIS FUNCTION"});
}

TEST_F(MenuEditorTest, ClearingATitleAndConfirmingEmptiesTheEntry) {
  keys().Extended(kF29);
  keys().Type("2\r");
  Field("");
  Look([this] { EXPECT_EQ(t.PromptLine(), "DELETE ENTRY - Are you sure ?"); });
  // Declining returns to the title prompt, so the title has to be cleared a second time before the
  // Y.
  keys().Type("N\r");
  Look([this] { EXPECT_EQ(t.PromptLine(), "Enter Menu Name"); });
  Field("");
  keys().Type("Y\r");
  EndAndRun();
  EXPECT_EQ(Record("MAIN.MNU", 2), RecordBytes({}));
}

TEST_F(MenuEditorTest, F9MovesIntoTheMenuAnEntryNamesAndBackToItsParent) {
  keys().Extended(kF29);
  keys().Extended(kF9);  // no parent: nothing
  keys().Type("30\r");
  // F9 depends on the prompt: with an entry selected it opens the menu that entry names, at the
  // selection prompt it goes to the parent.
  keys().Extended(kF9);
  Look([this] {
    EXPECT_NE(t.test.Row(1, 1).find(" EDITOR - SALES MENU "), std::string::npos);
    EXPECT_EQ(Cells(3, 2, 9), " 1 QUOTES");
  });
  keys().Extended(kF19);  // shows the menu again: still the editor
  Look([this] { EXPECT_EQ(t.PromptLine(), "Enter Selection:"); });
  keys().Extended(kF9);
  Look(
      [this] { EXPECT_NE(t.test.Row(1, 1).find(" EDITOR - DARO Main Menu "), std::string::npos); });
  EndAndRun();
  EXPECT_EQ(t.shell.currentMenu.title, "DARO Main Menu");
}

TEST_F(MenuEditorTest, AnEntryNamingAMissingMenuOffersToCreateIt) {
  keys().Extended(kF29);
  keys().Type("31\r");
  keys().Extended(kF9);
  Shown();  // SYS059
  Look([this] { EXPECT_EQ(t.PromptLine(), "Create Menu ? Y"); });
  // Y is already in the field, so Enter alone agrees.
  keys().Type("\r");
  Look([this] {
    EXPECT_NE(t.test.Row(1, 1).find(" EDITOR - NEW MENU "), std::string::npos);
    // The number and 32 blanks: the new menu starts without a first entry.
    EXPECT_EQ(Cells(3, 2, 34), " 1" + std::string(32, ' '));
  });
  EndAndRun();
  std::string created = FileContents(Menus() / "NEW.MNU");
  ASSERT_EQ(created.size(), 7093u);
  EXPECT_EQ(created.substr(0, 40 * menus::kRecordSize),
            menus::EmptyMenuFile().substr(0, 40 * menus::kRecordSize));
  // Record 41 links back to the menu it was created from, with level 4 taken from entry 31.
  EXPECT_EQ(Record("NEW.MNU", 41), RecordBytes({"DARO Main Menu", "", "C:\\MENUS\\MAIN.MNU", 4}));
  EXPECT_EQ(t.shell.currentMenu.title, "NEW MENU");
}

// A new menu needs more than 6 KB free: drive C: is given a size that leaves 6 or 7 KB.
TEST_F(MenuEditorTest, AMenuIsCreatedOnlyWithMoreThanSixKilobytesFree) {
  // The refused round has to come first. A created menu stays the current one, and a round after
  // that would look for entry 31 in the wrong menu.
  for (auto [freeKb, created] : {std::pair{6, false}, std::pair{7, true}}) {
    SCOPED_TRACE(freeKb);
    fs::remove(Menus() / "NEW.MNU");
    constexpr std::uint32_t kLarge = 10'000;
    pc::Medium medium = *t.test.dos().MediumIn(3);
    medium.capacityKb = kLarge;
    t.test.dos().SetMedium(3, medium);
    dos::DiskSpaceInfo large = t.dos.QueryDiskSpace(3);
    // On the large disk, total less free is what the files occupy; adding the free space wanted
    // gives the new size. With 50 KB in use and 7 wanted it would be 57.
    medium.capacityKb = static_cast<std::uint32_t>(large.totalKb - large.freeKb + freeKb);
    t.test.dos().SetMedium(3, medium);
    ASSERT_EQ(t.dos.QueryDiskSpace(3).freeKb, freeKb);
    // Both rounds use the same fixture, so the messages of the first must not be counted in the
    // second.
    shown.clear();
    keys().Extended(kF29);
    keys().Type("31\r");
    keys().Extended(kF9);
    Shown();  // SYS059
    keys().Type("\r");
    // A refusal brings a second message, which has to run out before the closing keys.
    if (!created) Shown();
    EndAndRun();
    EXPECT_EQ(fs::exists(Menus() / "NEW.MNU"), created);
    if (!created) {
      ASSERT_EQ(shown.size(), 2u);
      EXPECT_NE(shown[1].find("SYS060 - INSUFFICIENT DISK SPACE"), std::string::npos) << shown[1];
    }
  }
}

TEST_F(MenuEditorTest, NotConfirmingTheCreationGoesBackToTheMenuShownBefore) {
  keys().Extended(kF29);
  keys().Type("31\r");
  keys().Extended(kF9);
  keys().Pause(7s);
  keys().Type("N\r");
  Look(
      [this] { EXPECT_NE(t.test.Row(1, 1).find(" EDITOR - DARO Main Menu "), std::string::npos); });
  EndAndRun();
  EXPECT_FALSE(fs::exists(Menus() / "NEW.MNU"));
}

TEST_F(MenuEditorTest, OnlyAnEmptyMenuWithAParentIsDeleted) {
  keys().Extended(kF29);
  keys().Extended(kF6);  // the main menu has entries
  // The question comes before the refusal, even for a menu that cannot be deleted.
  Look([this] { EXPECT_EQ(t.PromptLine(), "DELETE MENU - Are you sure ?"); });
  keys().Type("Y\r");
  Shown();
  keys().Type("30\r");
  keys().Extended(kF9);
  keys().Extended(kF6);  // SALES has an entry
  keys().Type("Y\r");
  Shown();
  // Back to the main menu, since entry 32 is there and not in SALES.
  keys().Extended(kF9);
  keys().Type("32\r");
  keys().Extended(kF9);
  keys().Extended(kF6);
  keys().Type("N\r");  // not confirmed
  keys().Extended(kF6);
  keys().Type("Y\r");
  // EMPTY.MNU still had its link in record 41, so the link does not count as an entry. After the
  // deletion the editor shows the parent.
  Look([this] {
    EXPECT_NE(t.test.Row(1, 1).find(" EDITOR - DARO Main Menu "), std::string::npos);
    EXPECT_FALSE(fs::exists(Menus() / "EMPTY.MNU"));
  });
  EndAndRun();
  EXPECT_EQ(shown, std::vector<std::string>(2, "SYS040 - CANNOT DELETE ACTIVE MENU"));
  EXPECT_TRUE(fs::exists(Menus() / "SALES.MNU"));
  EXPECT_TRUE(fs::exists(Menus() / "MAIN.MNU"));
}

TEST_F(MenuEditorTest, ATopMenuWithoutEntriesIsNotDeletedEither) {
  // This clears record 41 too, so the missing parent is the only reason left to refuse.
  WriteMenu("MAIN.MNU", {});
  keys().Extended(kF29);
  keys().Extended(kF6);
  keys().Type("Y\r");
  Shown();
  EndAndRun();
  EXPECT_EQ(shown, std::vector<std::string>{"SYS040 - CANNOT DELETE ACTIVE MENU"});
  EXPECT_TRUE(fs::exists(Menus() / "MAIN.MNU"));
}

// Ctrl+F9 on a current menu whose file is missing: the main menu tries the open again and the
// editor offers to create the file. Any answer but Y leaves for the main menu's own prompt at
// once, without another open; Y creates the file and the editor goes on in it.
TEST_F(MenuEditorTest, CtrlF9OnAMissingMenuFileOffersToCreateIt) {
  t.area.StoreCurrentMenu("GONE", "", "C:\\MENUS\\GONE.MNU");
  std::vector<std::string> prompts;
  auto prompt = [&] { Look([&] { prompts.push_back(t.PromptLine()); }); };
  keys().Pause(7s);  // SYS059 of the main menu's open runs out
  keys().Extended(kF29);
  Shown();
  prompt();
  Field("N");
  prompt();
  keys().Extended(kF29);
  Shown();
  prompt();
  keys().Type("\r");
  prompt();
  EndAndRun();
  EXPECT_EQ(shown, std::vector<std::string>(2, "SYS059 - FILE 'GONE.MNU' NOT FOUND"));
  EXPECT_EQ(prompts, (std::vector<std::string>{"Create Menu ? Y", "Command \x10", "Create Menu ? Y",
                                               "Enter Selection:"}));
  EXPECT_EQ(fs::file_size(Menus() / "GONE.MNU"), 7093u);
  EXPECT_EQ(mainPrompt, "Command \x10");
  EXPECT_FALSE(t.shell.state.screenFlags.enterMenuEditor);
  EXPECT_TRUE(t.trap.reports.empty());
}

// Any other failure of the open leaves nothing to edit: the main menu keeps its own prompt.
TEST_F(MenuEditorTest, CtrlF9OnAMenuThatCannotBeOpenedKeepsTheMainMenusPrompt) {
  t.area.StoreCurrentMenu("GONE", "", "C:\\GONE\\GONE.MNU");
  keys().Pause(7s);  // SYS058 of the main menu's open runs out
  keys().Extended(kF29);
  Shown();  // the main menu tries again, and says why it cannot open the menu
  Look([this] { mainPrompt = t.PromptLine(); });
  keys().Extended(kF7);
  ASSERT_EQ(Run(), ScreenId::kMessageQueue);
  EXPECT_EQ(shown, std::vector<std::string>{"SYS058 - DIRECTORY PATH '\\GONE\\' NOT FOUND"});
  EXPECT_EQ(mainPrompt, "Command \x10");
  EXPECT_FALSE(t.shell.state.screenFlags.enterMenuEditor);
  EXPECT_TRUE(t.trap.reports.empty());
}

}  // namespace
}  // namespace editor

// The menu editor on a real terminal: a level-0 user edits the default main menu in place.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>

#include "e2e/pty_terminal.hpp"
#include "hardware/resident_layout.hpp"
#include "home/state_file.hpp"
#include "support/file_contents.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testing_machine::FileContents;

const char kCtrlF9[] = "\x1b[20;5~";
const char kF6[] = "\x1b[17~";
const char kF9[] = "\x1b[20~";
const char kF10[] = "\x1b[21~";
const char kShiftTab[] = "\x1b[Z";
const char kCtrlEnd[] = "\x1b[1;5F";  // clears the field from the cursor on

// A menu record: title, volume and file specification, each NUL-ended and filled with blanks,
// then the level as one byte.
std::string Record(const std::string& title, const std::string& volume, const std::string& spec,
                   int level) {
  auto field = [](const std::string& text, std::size_t width) {
    return text + '\0' + std::string(width - text.size() - 1, ' ');
  };
  return field(title, 31) + field(volume, 12) + field(spec, 129) + static_cast<char>(level);
}

// The fields switch Caps Lock on, so that lower-case keys give the capitals of `text`.
std::string Keys(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Output(const std::string& command) {
  std::string text;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  std::array<char, 4096> buffer;
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
    text.append(buffer.data(), n);
  ::pclose(pipe);
  return text;
}

// daro on a default machine home, its one user (level 0) signed on.
class MenuEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MakeDefaultHome(home));
    namespace layout = pc::resident;
    pc::StateFile resident = pc::StateFile::Open(home.path() + "/resident.bin", layout::kFileSize);
    resident.bytes()[layout::kSignedOnUser] = 1;
    resident.bytes()[layout::UserLevelOffset(1)] = 0;
    BeforeStart();
    terminal.Start({Binary("daro")},
                   {"DARO_HOME=" + home.path(), "DARO_SESSION=1", "ECOMSPEC",
                    "COMSPEC=C:\\COMMAND.COM", "JSPEC=C:\\QUEUE\\", "DSPEC=C:\\DARO\\"});
    ASSERT_TRUE(terminal.WaitForText("F10 Sign-Off")) << terminal.Screen();
  }
  // What a test changes on the machine home before the session starts.
  virtual void BeforeStart() {}
  fs::path Menus() const { return fs::path(home.path()) / "drives" / "C" / "MENUS"; }
  std::string RecordOf(const std::string& name, int n) {
    return FileContents(Menus() / name).substr(static_cast<std::size_t>(n - 1) * 173, 173);
  }
  bool RowHas(int row, const std::string& text) {
    return terminal.WaitFor([&] { return terminal.Row(row).find(text) != std::string::npos; }, 15s);
  }
  // Sends keys and waits for the prompt line to show `prompt`.
  ::testing::AssertionResult Answer(const std::string& keys, const std::string& prompt) {
    terminal.Send(keys);
    if (RowHas(24, prompt)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no \"" << prompt << "\" in\n" << terminal.Screen();
  }

  TemporaryHome home;
  PtyTerminal terminal;
};

TEST_F(MenuEditorTest, EditsAnEntryCreatesAndDeletesAMenuAndEndsOnTheMainPrompt) {
  ASSERT_TRUE(Answer(kCtrlF9, "Enter Selection:"));
  EXPECT_TRUE(RowHas(1, " EDITOR - DARO Main Menu ")) << terminal.Row(1);
  EXPECT_TRUE(RowHas(25, "F6 Delete  F9 Menu  F10 End")) << terminal.Row(25);

  // Entry 6: a new title, a file spec of 100 characters over two lines, a label, a level.
  const std::string spec = "C:\\UTIL\\LOOK.BAT ECHO " + std::string(78, 'X');
  ASSERT_EQ(spec.size(), 100u);
  ASSERT_TRUE(Answer("6\r", "Enter Menu Name"));
  ASSERT_TRUE(
      Answer(std::string(kCtrlEnd) + Keys("TOOLS AND DATE\r"), "Filespec: C:\\UTIL\\TODAY.EXE"));
  terminal.Send(std::string(kCtrlEnd) + Keys(spec.substr(0, 68)) + "\r");
  ASSERT_TRUE(terminal.WaitFor([&] { return terminal.CursorRow() == 25; })) << terminal.Screen();
  ASSERT_TRUE(Answer(Keys(spec.substr(68)) + "\r", "Volume ID:"));
  ASSERT_TRUE(Answer(Keys("TOOLS\r"), "Security Level (0-9): 9"));
  ASSERT_TRUE(Answer("4\r", "Enter Selection:"));
  EXPECT_EQ(RecordOf("MAIN.MNU", 6), Record("TOOLS AND DATE", "TOOLS", spec, 4));
  EXPECT_TRUE(RowHas(8, " 6 TOOLS AND DATE ")) << terminal.Row(8);

  // Shown again, the file spec goes on on row 25; backing out writes nothing.
  ASSERT_TRUE(Answer("6\r\r", "Filespec: " + spec.substr(0, 68)));
  EXPECT_TRUE(RowHas(25, std::string(10, ' ') + spec.substr(68) + ' ')) << terminal.Row(25);
  ASSERT_TRUE(Answer(kShiftTab, "Enter Menu Name"));
  ASSERT_TRUE(Answer(kShiftTab, "Enter Selection:"));
  EXPECT_EQ(RecordOf("MAIN.MNU", 6), Record("TOOLS AND DATE", "TOOLS", spec, 4));

  // Entry 9 names a menu file that does not exist yet: F9 offers to create it.
  ASSERT_TRUE(Answer("9\r", "Enter Menu Name"));
  ASSERT_TRUE(Answer(Keys("NEW MENU\r"), "Filespec:"));
  ASSERT_TRUE(Answer(Keys("C:\\MENUS\\NEW.MNU\r"), "Volume ID:"));
  ASSERT_TRUE(Answer("\r", "Security Level (0-9): 0"));
  ASSERT_TRUE(Answer("\r", "Enter Selection:"));
  ASSERT_TRUE(Answer(std::string("9\r") + kF9, "Create Menu ? Y"));
  ASSERT_TRUE(Answer("\r", "Enter Selection:"));
  ASSERT_TRUE(RowHas(1, " EDITOR - NEW MENU ")) << terminal.Screen();
  EXPECT_EQ(fs::file_size(Menus() / "NEW.MNU"), 7093u);
  EXPECT_EQ(RecordOf("NEW.MNU", 41), Record("DARO Main Menu", "", "C:\\MENUS\\MAIN.MNU", 0));

  // The new menu is empty and has a parent: it may go, and the editor goes on in the parent.
  ASSERT_TRUE(Answer(kF6, "DELETE MENU - Are you sure ?"));
  ASSERT_TRUE(Answer(Keys("Y\r"), "Enter Selection:"));
  ASSERT_TRUE(RowHas(1, " EDITOR - DARO Main Menu ")) << terminal.Screen();
  EXPECT_FALSE(fs::exists(Menus() / "NEW.MNU"));

  // F10 ends the editor on the main menu's own prompt, with the menu last shown.
  terminal.Send(kF10);
  ASSERT_TRUE(RowHas(25, "F10 Sign-Off")) << terminal.Screen();
  EXPECT_TRUE(RowHas(24, "Command \u25BA")) << terminal.Row(24);
  EXPECT_TRUE(RowHas(1, " DARO Main Menu ")) << terminal.Row(1);
  EXPECT_EQ(terminal.Row(1).find("EDITOR"), std::string::npos);

  // The edited file reads back as text with the edit.
  std::string dump = Output(Binary("daro") + " menu dump " + (Menus() / "MAIN.MNU").string());
  EXPECT_NE(dump.find(" 6 4 \"TOOLS\" \"TOOLS AND DATE\" \"" + spec + "\""), std::string::npos)
      << dump;
  EXPECT_NE(dump.find(" 9 0 \"\" \"NEW MENU\" \"C:\\MENUS\\NEW.MNU\""), std::string::npos) << dump;
}

// The refusals a level-0 user meets, and a menu created on a diskette only once it has more
// than 6 KB free.
TEST_F(MenuEditorTest, RefusesBadLabelsActiveMenusAndAFullDiskette) {
  auto mountA = [&](const std::string& size) {
    PtyTerminal mount;
    mount.Start({Binary("kipa"), "mount", "A:", "DAROA", "--size", size},
                {"DARO_HOME=" + home.path(), "DARO_SESSION"});
    return mount.WaitForExit() == 0;
  };
  ASSERT_TRUE(mountA("6"));
  ASSERT_TRUE(Answer(kCtrlF9, "Enter Selection:"));

  // A label with a blank, and one with a point, are refused; "*" (any medium) is taken.
  ASSERT_TRUE(Answer("9\r", "Enter Menu Name"));
  ASSERT_TRUE(Answer(Keys("NEW MENU\r"), "Filespec:"));
  ASSERT_TRUE(Answer(Keys("A:\\NEW.MNU\r"), "Volume ID:"));
  for (const char* label : {"MY DISK", "DATA.1"}) {
    terminal.Send(std::string(kCtrlEnd) + Keys(label) + "\r");
    ASSERT_TRUE(RowHas(25, "SYS050 - INVALID VOLUME LABEL")) << label << "\n" << terminal.Screen();
    ASSERT_TRUE(Answer("\r", "Volume ID:")) << label;
  }
  ASSERT_TRUE(Answer(std::string(kCtrlEnd) + "*\r", "Security Level (0-9)"));
  ASSERT_TRUE(Answer(std::string(kShiftTab), "Volume ID:"));
  ASSERT_TRUE(Answer(std::string(kCtrlEnd) + Keys("DAROA\r"), "Security Level (0-9)"));
  ASSERT_TRUE(Answer("0\r", "Enter Selection:"));

  // 6 KB free on the diskette is not enough for a new menu; 7 KB is.
  ASSERT_TRUE(Answer(std::string("9\r") + kF9, "Create Menu ? Y"));
  terminal.Send("\r");
  ASSERT_TRUE(RowHas(25, "SYS060 - INSUFFICIENT DISK SPACE")) << terminal.Screen();
  fs::path created = fs::path(home.path()) / "drives/A/NEW.MNU";
  EXPECT_FALSE(fs::exists(created));
  terminal.Send("\r");
  ASSERT_TRUE(RowHas(1, " EDITOR - DARO Main Menu ")) << terminal.Screen();
  ASSERT_TRUE(mountA("7"));
  ASSERT_TRUE(Answer(std::string("9\r") + kF9, "Create Menu ? Y"));
  ASSERT_TRUE(Answer("\r", "Enter Selection:"));
  ASSERT_TRUE(RowHas(1, " EDITOR - NEW MENU ")) << terminal.Screen();
  EXPECT_EQ(fs::file_size(created), 7093u);

  // Back in the main menu, which has entries: it cannot be deleted.
  ASSERT_TRUE(Answer(kF9, "Enter Selection:"));
  ASSERT_TRUE(RowHas(1, " EDITOR - DARO Main Menu ")) << terminal.Screen();
  ASSERT_TRUE(Answer(kF6, "DELETE MENU - Are you sure ?"));
  terminal.Send(Keys("Y\r"));
  ASSERT_TRUE(RowHas(25, "SYS040 - CANNOT DELETE ACTIVE MENU")) << terminal.Screen();
  EXPECT_TRUE(fs::exists(Menus() / "MAIN.MNU"));
}

// A symbolic link that leads off the drive is not on the drive for DOS: the editor refuses an
// entry that names it, as its run would not find it.
TEST_F(MenuEditorTest, RefusesAFileThatLinksOffTheDrive) {
  fs::path link = fs::path(home.path()) / "drives/C/UTIL/UPTIME.EXE";
  fs::create_symlink("/usr/bin/uptime", link);
  ASSERT_TRUE(Answer(kCtrlF9, "Enter Selection:"));
  ASSERT_TRUE(Answer("8\r", "Enter Menu Name"));
  ASSERT_TRUE(Answer(Keys("UPTIME\r"), "Filespec:"));
  terminal.Send(Keys("C:\\UTIL\\UPTIME.EXE\r"));
  EXPECT_TRUE(RowHas(25, "SYS059 - FILE 'UPTIME.EXE' NOT FOUND")) << terminal.Screen();
  ASSERT_TRUE(Answer("\r", "Filespec: "));
  EXPECT_EQ(RecordOf("MAIN.MNU", 8), Record("", "", "", 0));
}

// The session starts on a main menu whose file is gone.
class MissingMenuTest : public MenuEditorTest {
 protected:
  void BeforeStart() override { fs::remove(Menus() / "MAIN.MNU"); }
};

// Ctrl+F9 offers to create the missing file: any answer but Y gives the main menu's prompt back
// and nothing else happens; Y creates it and the editor goes on in the new, empty menu.
TEST_F(MissingMenuTest, CtrlF9OffersToCreateTheCurrentMenusFile) {
  ASSERT_TRUE(RowHas(24, "Command \u25BA")) << terminal.Screen();
  ASSERT_TRUE(Answer(kCtrlF9, "Create Menu ? Y"));
  ASSERT_TRUE(Answer(Keys("N\r"), "Command \u25BA"));
  EXPECT_TRUE(RowHas(25, "F10 Sign-Off")) << terminal.Screen();
  terminal.Pump(1s);
  EXPECT_NE(terminal.Row(24).find("Command \u25BA"), std::string::npos) << terminal.Screen();
  EXPECT_EQ(terminal.Row(1).find("EDITOR"), std::string::npos) << terminal.Screen();
  EXPECT_FALSE(fs::exists(Menus() / "MAIN.MNU"));

  ASSERT_TRUE(Answer(kCtrlF9, "Create Menu ? Y"));
  ASSERT_TRUE(Answer("\r", "Enter Selection:"));
  EXPECT_TRUE(RowHas(1, " EDITOR - DARO Main Menu ")) << terminal.Screen();
  EXPECT_EQ(fs::file_size(Menus() / "MAIN.MNU"), 7093u);
  EXPECT_TRUE(RowHas(3, "  1      ")) << terminal.Screen();  // no entry yet
  terminal.Send(kF10);
  ASSERT_TRUE(RowHas(24, "Command \u25BA")) << terminal.Screen();
  EXPECT_TRUE(RowHas(1, " DARO Main Menu ")) << terminal.Row(1);
}

}  // namespace
}  // namespace e2e

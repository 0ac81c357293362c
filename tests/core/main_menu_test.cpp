/*
 * Plays scripted keys into the main menu on a test machine and checks the cells drawn, the jobs
 * queued and the screen handed over to. A test first queues its keys, pauses and callbacks, then
 * calls Run, which passes control between ShowMenu, OpenMenuScreen and Prompt until one of them
 * names a screen outside the menu. Callbacks therefore see the screen in the middle of a run,
 * while checks after Run see the final state. The menu files, the resident area's menu slots and
 * the shell state are set up before each test and shared by all three functions.
 */
#include "core/main_menu.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "core/previous_screen.hpp"
#include "core/screens.hpp"
#include "dispatch/job_batch_writer.hpp"
#include "hardware/resident_layout.hpp"
#include "menus/menu_file_store.hpp"
#include "support/file_contents.hpp"
#include "support/test_shell.hpp"

namespace core {

using state::JobEntry;
using state::kMaxJobs;
using state::ScreenId;
using state::ShellState;

namespace {

using namespace std::chrono_literals;
namespace layout = pc::resident;

// Second bytes of the PC's extended key codes. F11 to F20 are Shift with F1 to F10, F21 to F30 are
// Ctrl and F31 to F40 are Alt, so F18 is Shift+F8: 84 + 7 = 91.
constexpr std::uint8_t kF7 = 65, kF8 = 66, kF9 = 67, kF10 = 68, kF18 = 91, kF19 = 92, kF29 = 102,
                       kF38 = 111;
// The line as it reads in Execute mode; in Queue mode the word behind F18 is Queue. Finding it
// where a message could stand shows that no message was given.
const std::string kKeyLine = "F7 MSGQ  F8 JOBQ  F18 Execute  F38 Rel JOBQ  F9 Menu  F10 Sign-Off";

struct Entry {
  int n;
  std::string title, volume, spec;
  int level = 0;
};

// Writes one field of a menu record: the text, a NUL, then blanks.
void PutField(std::string& record, std::size_t at, std::size_t width, const std::string& text) {
  // The replacement is exactly `width` bytes, so the fields behind it stay in place. The text may
  // have at most width - 1 characters: 30 in the title's 31 leave room for the NUL and no blanks,
  // and a longer one would make the unsigned blank count wrap round.
  record.replace(at, width, text + '\0' + std::string(width - text.size() - 1, ' '));
}

// The main menu on the test machine, signed on with level 0, its current menu C:\MENUS\MAIN.MNU.
class MainMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.AttachArea();
    t.ShowPage(1);
    ShellState& state = t.shell.state;
    state.entryNumberAttribute = 0x71;  // 1 on 7, as start-up computes it for 7 on 1
    state.borderColour = 3;
    state.activePage = 1;
    state.visiblePage = 0;  // the DOS screen is in view until the prompt
    state.signedOnUser = 1;
    state.frame.headerTitle.clear();
    ui::ApplyPages(t.shell);
    std::filesystem::create_directories(t.test.DriveDirectory(3) / "MENUS");
    // The entries sit where the layout changes: 9 is the last single digit, 20 and 21 are the foot
    // and head of the two columns, and 40 has the longest title that fits. Entry 31 names a file
    // that is not written, numbers left out such as 7 are free entries, and there is no entry 41,
    // so this menu has no parent.
    WriteMenu("MAIN.MNU", {{1, "PAYROLL", "", "C:\\PAY.EXE"},
                           {2, "LEVEL TWO", "", "C:\\TWO.EXE", 2},
                           {3, "LEVEL THREE", "", "C:\\THREE.EXE", 3},
                           {5, "STOCK", "PAYDISK", "A:\\STOCK.EXE"},
                           {9, "LEVEL NINE", "", "C:\\NINE.EXE", 9},
                           {20, "LEFT BOTTOM", "", "C:\\LB.EXE"},
                           {21, "RIGHT TOP", "", "C:\\RT.EXE"},
                           {30, "SALES MENU", "", "C:\\MENUS\\SALES.MNU"},
                           {31, "MISSING MENU", "", "C:\\MENUS\\NONE.MNU"},
                           {40, std::string(30, 'W'), "", "C:\\RB.EXE"}});
    WriteMenu("SALES.MNU", {{1, "QUOTES", "", "C:\\QUOTES.EXE"},
                            {41, "DARO Main Menu", "", "C:\\MENUS\\MAIN.MNU"}});
    t.area.StoreCurrentMenu("DARO Main Menu", "", "C:\\MENUS\\MAIN.MNU");
    SetHomeMenu("DARO Main Menu", "C:\\MENUS\\MAIN.MNU");
  }

  // Writes a record for every number up to kParentEntry, also for those not in `entries`, because
  // a record is found by its position: entry n starts at (n - 1) * kRecordSize. The fields follow
  // each other without gaps: 0 + 31 = 31, 31 + 12 = 43, 43 + 129 = 172, where the level stands.
  void WriteMenu(const std::string& name, const std::vector<Entry>& entries) {
    std::string file;
    for (int n = 1; n <= menus::kParentEntry; ++n) {
      std::string record(menus::kRecordSize, ' ');
      Entry entry{n, "", "", ""};
      for (const Entry& e : entries) {
        if (e.n == n) entry = e;
      }
      PutField(record, 0, 31, entry.title);
      PutField(record, 31, 12, entry.volume);
      PutField(record, 43, 129, entry.spec);
      // The level is a raw byte, not a digit character.
      record[172] = static_cast<char>(entry.level);
      file += record;
    }
    std::ofstream(t.test.DriveDirectory(3) / "MENUS" / name, std::ios::binary) << file;
  }
  // Sets the menu that F19 goes back to. It is kept apart from the current menu, so a test can
  // make the two differ.
  void SetHomeMenu(const std::string& title, const std::string& spec) {
    t.area.WriteAreaString(layout::kHomeMenuSlot + layout::kSlotTitle, title);
    t.area.WriteAreaString(layout::kHomeMenuSlot + layout::kSlotVolume, "");
    t.area.WriteAreaString(layout::kHomeMenuSlot + layout::kSlotFileSpec, spec);
  }

  // Runs the main menu from `first` until it hands over to another screen.
  ScreenId Run(ScreenId first = ScreenId::kShowMenu) {
    ScreenId next = first;
    for (;;) {
      switch (next) {
        case ScreenId::kShowMenu:
          next = ShowMenu(t.shell);
          break;
        case ScreenId::kOpenMenu:
          next = OpenMenuScreen(t.shell);
          break;
        case ScreenId::kPrompt:
          next = Prompt(t.shell);
          break;
        default:
          return next;
      }
    }
  }
  // Types a command line and Enter.
  void Submit(const std::string& text) { keys().Type(text + "\r"); }
  // Keeps what the message line shows at the next wait for a key, then lets a message run out.
  void Shown() {
    // The callback runs during Run, so `shown` is filled only afterwards. It has to be queued
    // before the pause, or the message would have run out by the time it is read.
    keys().Then([this] { shown.push_back(t.MessageLine()); });
    keys().Pause(7s);
  }
  // The menu runs once to its prompt and leaves on F7.
  void ShowOnce() {
    keys().Extended(kF7);
    ASSERT_EQ(Run(), ScreenId::kMessageQueue);
  }
  testing_machine::ScriptedKeyboard& keys() { return t.test.keyboard(); }
  // Rows and columns count from 1 as on the screen, while the string counts from 0; the text is
  // taken from page 1, where the menu is drawn.
  std::string Cells(int row, int column, int count) {
    return t.test.Row(1, row).substr(static_cast<std::size_t>(column - 1),
                                     static_cast<std::size_t>(count));
  }
  // Jobs count from 1, so the last one is at jobCount itself.
  const JobEntry& Job(int k) { return t.shell.state.jobQueue[static_cast<std::size_t>(k)]; }

  testing_machine::TestShell t;
  std::vector<std::string> shown;
};

TEST_F(MainMenuTest, ListsTheFortyEntriesInTwoColumnsWithTheirNumbersInReverse) {
  // Old text over the whole cell shows that a free entry is blanked and not just skipped.
  t.test.Put(1, 9, 2, std::string(34, 'X'));  // what the cell of entry 7 showed before
  ShowOnce();
  EXPECT_EQ(Cells(3, 2, 34), " 1 PAYROLL" + std::string(24, ' '));
  EXPECT_EQ(Cells(9, 2, 34), " 7" + std::string(32, ' '));  // a free entry keeps its number
  EXPECT_EQ(Cells(22, 2, 14), "20 LEFT BOTTOM");
  EXPECT_EQ(Cells(3, 42, 12), "21 RIGHT TOP");
  // Two digits, a blank, 30 title characters and a last blank make the 34 cells of an entry.
  EXPECT_EQ(Cells(22, 42, 34), "40 " + std::string(30, 'W') + " ");
  for (int n : {1, 9, 10, 20, 21, 40}) {
    // Entry 21 gives row 21 - 20 + 2 = 3 in column 42, beside entry 1; entry 20 gives row 22 in
    // column 2. The cell at column + 1 is the last digit, in reverse, and the one at column + 2 is
    // the blank behind the number, in the normal colours.
    int row = (n <= 20 ? n : n - 20) + 2;
    int column = n <= 20 ? 2 : 42;
    EXPECT_EQ(t.test.CellAt(1, row, column + 1).attribute, 0x71) << n;
    EXPECT_EQ(t.test.CellAt(1, row, column + 2).attribute, 0x17) << n;
  }
  EXPECT_EQ(t.test.CellAt(1, 3, 2).attribute, 0x71);  // the blank before a single digit too
  EXPECT_TRUE(IntactMenuTest(t.video, 0x71));
  // The 14 characters of the title with a blank and a bar on both sides make 18, centred in 80
  // columns: (80 - 18) / 2 = 31.
  EXPECT_EQ(t.test.Row(1, 1).substr(31, 18), "\xBA DARO Main Menu \xBA");
  EXPECT_EQ(t.test.Row(1, 2)[0], '\xD4');
  EXPECT_EQ(t.test.Row(1, 23)[0], '\xD5');
  EXPECT_EQ(t.PromptLine(), "Command \x10");
  EXPECT_EQ(t.MessageLine(), kKeyLine);
  EXPECT_EQ(t.test.video().VisiblePage(), 1);
  EXPECT_EQ(t.test.video().Border(), 3);
  EXPECT_EQ(
      t.shell.state.screenFlags,
      (state::ScreenFlags{.frameOnPage1 = true, .menuListOnPage1 = true, .menuFileOpen = true}));
}

TEST_F(MainMenuTest, AMenuLeftOnPageOneByThePreviousRunIsShownWithoutDrawingACell) {
  ShowOnce();
  // A new run: the menu file is closed, and start-up finds the list in video memory.
  menus::CloseMenuFile(t.shell);
  t.shell.currentMenu = {};
  t.shell.state.visiblePage = 0;
  ASSERT_TRUE(IntactMenuTest(t.video, t.shell.state.entryNumberAttribute));
  // The flags say the list is on the page but not that the file is open, so ShowMenu has to open
  // the file and still leave the cells alone.
  t.shell.state.screenFlags = {.frameOnPage1 = true, .menuListOnPage1 = true};
  std::uint64_t before = t.test.video().CellWrites();
  EXPECT_EQ(ShowMenu(t.shell), ScreenId::kPrompt);
  EXPECT_EQ(t.test.video().CellWrites(), before);
  EXPECT_EQ(t.shell.currentMenu.title, "DARO Main Menu");  // the file is open again
  // Selecting an entry shows that the file opened again can be read, which the title alone does
  // not prove.
  Submit("5");
  EXPECT_EQ(Run(ScreenId::kPrompt), ScreenId::kDispatch);
  EXPECT_EQ(Job(1).command, "A:\\STOCK.EXE");
}

TEST_F(MainMenuTest, ComingBackFromAnotherScreenDrawsNoCellOfTheList) {
  ShowOnce();
  std::uint64_t before = t.test.video().CellWrites();
  EXPECT_EQ(ShowMenu(t.shell), ScreenId::kPrompt);
  EXPECT_EQ(t.test.video().CellWrites(), before);
}

TEST_F(MainMenuTest, ANumberSelectsAnEntryAndOtherTextIsATypedCommand) {
  // In Queue mode the prompt goes on after a job; in Execute mode the first one would end the run
  // with kDispatch.
  t.shell.state.queueMode = state::QueueMode::kQueue;
  for (std::string text : {"5", "05"}) {
    Submit(text);
    Shown();
  }
  // Neither 0 nor 42 is the number of an entry, and 5X is not a number, so all three are queued as
  // typed and without a volume.
  for (std::string text : {"0", "42", "5X"}) {
    Submit(text);
    Shown();
  }
  keys().Extended(kF7);
  ASSERT_EQ(Run(), ScreenId::kMessageQueue);
  ASSERT_EQ(t.shell.state.jobCount, 5);
  EXPECT_EQ(Job(1).command, "A:\\STOCK.EXE");
  EXPECT_EQ(Job(1).volumeId, "PAYDISK");
  EXPECT_EQ(Job(2).command, "A:\\STOCK.EXE");
  EXPECT_EQ(shown[0], "A:\\STOCK.EXE Placed in JOBQ");
  for (int k : {3, 4, 5}) {
    EXPECT_EQ(Job(k).command, (std::vector<std::string>{"0", "42", "5X"}[k - 3]));
    EXPECT_EQ(Job(k).volumeId, "");
  }
}

TEST_F(MainMenuTest, AnEmptyCommandLineAndAFreeEntryDoNothing) {
  Submit("");
  Submit("7");
  keys().Extended(kF9);  // this menu has no parent
  Shown();
  keys().Extended(kF7);
  ASSERT_EQ(Run(), ScreenId::kMessageQueue);
  EXPECT_EQ(shown, std::vector<std::string>{kKeyLine});
  EXPECT_EQ(t.shell.state.jobCount, 0);
  EXPECT_EQ(t.shell.currentMenu.title, "DARO Main Menu");
}

TEST_F(MainMenuTest, AMenuEntryOpensAndListsThatMenuAndF9GoesBackToTheParent) {
  Submit("30");
  keys().Then([this] {
    shown.push_back(t.MessageLine());
    EXPECT_EQ(Cells(3, 2, 9), " 1 QUOTES");
    EXPECT_EQ(Cells(4, 2, 34), " 2" + std::string(32, ' '));  // nothing of the previous menu
    EXPECT_EQ(Cells(3, 42, 34), "21" + std::string(32, ' '));
    EXPECT_NE(t.test.Row(1, 1).find(" SALES MENU "), std::string::npos);
  });
  keys().Extended(kF9);
  keys().Then([this] { EXPECT_EQ(Cells(3, 2, 10), " 1 PAYROLL"); });
  keys().Extended(kF7);
  ASSERT_EQ(Run(), ScreenId::kMessageQueue);
  EXPECT_EQ(t.shell.currentMenu.title, "DARO Main Menu");
  // Going back also has to store the parent as the current menu in the resident area, not just in
  // the shell.
  EXPECT_EQ(t.area.ReadCurrentMenu().fileSpec, "C:\\MENUS\\MAIN.MNU");
  EXPECT_EQ(shown, std::vector<std::string>{kKeyLine});
}

TEST_F(MainMenuTest, AMenuThatCannotBeOpenedLeavesThePreviousMenuInUse) {
  Submit("31");
  Shown();
  Submit("1");
  ASSERT_EQ(Run(), ScreenId::kDispatch);
  EXPECT_EQ(shown[0], "SYS059 - FILE 'NONE.MNU' NOT FOUND");
  EXPECT_EQ(t.shell.currentMenu.title, "DARO Main Menu");
  EXPECT_EQ(Job(1).command, "C:\\PAY.EXE");  // entry 1 of the menu still open
  EXPECT_EQ(Cells(3, 2, 10), " 1 PAYROLL");
}

TEST_F(MainMenuTest, WithoutAnOpenMenuEveryEntryIsFree) {
  // No such file exists, so the open fails and the prompt runs without a menu. Entry 1 and F9 must
  // then do nothing, without reading from a file that is not open.
  t.area.StoreCurrentMenu("GONE", "", "C:\\MENUS\\GONE.MNU");
  Submit("1");
  keys().Extended(kF9);
  keys().Extended(kF7);
  ASSERT_EQ(Run(), ScreenId::kMessageQueue);
  EXPECT_TRUE(t.trap.reports.empty());
  EXPECT_EQ(t.shell.state.jobCount, 0);
  EXPECT_FALSE(t.shell.state.screenFlags.menuFileOpen);
}

// The mode goes from Execute to Queue, back to Execute and to Queue again. With an empty command
// line F18 just changes the word; with a text it changes the mode first and submits second, so the
// 5 is queued and the prompt stays.
TEST_F(MainMenuTest, F18TogglesTheModeWordAndSubmitsATextInTheNewMode) {
  keys().Extended(kF18);
  keys().Then([this] { shown.push_back(t.MessageLine()); });
  keys().Extended(kF18);
  keys().Then([this] { shown.push_back(t.MessageLine()); });
  keys().Type("5");
  keys().Extended(kF18);  // into Queue: the entry is queued, not run
  Shown();
  keys().Extended(kF7);
  ASSERT_EQ(Run(), ScreenId::kMessageQueue);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], "F7 MSGQ  F8 JOBQ  F18 Queue  F38 Rel JOBQ  F9 Menu  F10 Sign-Off");
  EXPECT_EQ(shown[1], kKeyLine);
  EXPECT_EQ(shown[2], "A:\\STOCK.EXE Placed in JOBQ");
  EXPECT_EQ(t.shell.state.queueMode, state::QueueMode::kQueue);
  EXPECT_EQ(t.shell.state.jobCount, 1);
}

TEST_F(MainMenuTest, TheTwentiethJobFillsTheQueueAndATwentyFirstIsCancelled) {
  t.shell.state.queueMode = state::QueueMode::kQueue;
  // Two places are left, so the next jobs become 19 and 20 and the third finds the queue full.
  t.shell.state.jobCount = 18;
  std::string command = "ECHO " + std::string(60, 'A');
  Submit(command);
  Shown();
  Submit(command);
  Shown();
  Submit("1");
  Shown();
  keys().Extended(kF7);
  ASSERT_EQ(Run(), ScreenId::kMessageQueue);
  // The command is cut so that the whole message takes 73 columns: 58 + 15 here, and 42 + 31 with
  // the longer ending below. The queue itself keeps all 65 characters.
  EXPECT_EQ(shown[0], command.substr(0, 58) + " Placed in JOBQ");
  EXPECT_EQ(shown[1], command.substr(0, 42) + " Placed in JOBQ * JOBQ Now Full");
  EXPECT_EQ(shown[2], "SYS020 - JOBQ OVERRUN * JOB CANCELLED");
  EXPECT_EQ(t.shell.state.jobCount, 20);
  EXPECT_EQ(Job(20).command, command);
}

TEST_F(MainMenuTest, AFullQueueOfTwentyJobsIsWrittenWholeIntoTheJobBatch) {
  t.test.machine().environment = {"COMSPEC=C:\\COMMAND.COM", "JSPEC=C:\\QUEUE\\",
                                  "DSPEC=C:\\DARO\\"};
  std::filesystem::path batchFile = t.test.DriveDirectory(3) / "QUEUE" / "JOBQ.BAT";
  std::filesystem::create_directories(batchFile.parent_path());
  std::ofstream(batchFile) << "ECHO OFF\r\n";
  t.shell.state.queueMode = state::QueueMode::kQueue;
  auto program = [](int k) { return "C:\\P" + std::to_string(k) + ".EXE"; };
  for (int k = 1; k <= kMaxJobs + 1; ++k) {
    Submit(program(k));
    Shown();
  }
  keys().Extended(kF38);
  ASSERT_EQ(Run(), ScreenId::kDispatch);
  ASSERT_EQ(shown.size(), 21u);
  EXPECT_EQ(shown[18], program(19) + " Placed in JOBQ");
  EXPECT_EQ(shown[19], program(20) + " Placed in JOBQ * JOBQ Now Full");
  EXPECT_EQ(shown[20], "SYS020 - JOBQ OVERRUN * JOB CANCELLED");
  ASSERT_EQ(t.shell.state.jobCount, kMaxJobs);
  for (int k = 1; k <= kMaxJobs; ++k) EXPECT_EQ(Job(k).command, program(k)) << k;

  ASSERT_EQ(dispatch::WriteJobBatch(t.shell), ScreenId::kEnd);
  std::string batch = testing_machine::FileContents(batchFile);
  const std::string loading = "ECHO \nLoading ";
  std::vector<std::string> labels, loaded;
  // Lines end at \r\n, and the lone \n inside "ECHO \nLoading " does not split one, so the prefix
  // can be matched whole. Text behind the last \r\n is not looked at.
  for (std::size_t at = 0, end; (end = batch.find("\r\n", at)) != std::string::npos; at = end + 2) {
    std::string line = batch.substr(at, end - at);
    if (line.starts_with(":")) labels.push_back(line);
    if (line.starts_with(loading)) loaded.push_back(line.substr(loading.size()));
  }
  std::vector<std::string> expectedLabels, expectedLoaded{"DARO"};
  // Job 0 is the shell itself and the label behind the last job is the way back to it, so twenty
  // jobs give JOB00 to JOB21, but "Loading" lines for DARO and the twenty programs alone.
  for (int k = 0; k <= kMaxJobs + 1; ++k) {
    expectedLabels.push_back(std::string(k < 10 ? ":JOB0" : ":JOB") + std::to_string(k));
  }
  expectedLabels.push_back(":END");
  for (int k = 1; k <= kMaxJobs; ++k) expectedLoaded.push_back(program(k));
  EXPECT_EQ(labels, expectedLabels);
  EXPECT_EQ(loaded, expectedLoaded);
  // From job 0, "again" is the last job.
  EXPECT_NE(batch.find("IF ERRORLEVEL 1 GOTO JOB20\r\nC:DARO.EXE\r\n"), std::string::npos) << batch;
}

TEST_F(MainMenuTest, InExecuteModeTheNewJobJoinsTheQueueLastAndTheBatchRuns) {
  for (int k = 1; k <= 3; ++k) t.shell.state.jobQueue[static_cast<std::size_t>(k)] = {"JOB", ""};
  t.shell.state.jobCount = 3;
  Submit("5");
  ASSERT_EQ(Run(), ScreenId::kDispatch);
  EXPECT_EQ(t.shell.state.jobCount, 4);
  EXPECT_EQ(Job(3).command, "JOB");
  EXPECT_EQ(Job(4).command, "A:\\STOCK.EXE");
  EXPECT_EQ(Job(4).volumeId, "PAYDISK");
}

TEST_F(MainMenuTest, AUserMayUseEntriesOfTheirLevelAndBelowItOnly) {
  // A lower number means more rights: at level 3 the entries of level 3 and 9 are allowed and the
  // one of level 2 is refused. DIR is refused too, as a typed command, while the path with two
  // backslashes gets its own message because its form is checked before the right to use it.
  t.shell.state.userLevel = 3;
  t.shell.state.queueMode = state::QueueMode::kQueue;
  for (std::string text : {"2", "DIR", "A:\\\\X", "3", "9"}) {
    Submit(text);
    Shown();
  }
  keys().Extended(kF7);
  ASSERT_EQ(Run(), ScreenId::kMessageQueue);
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown[0], "SYS011 - ACCESS DENIED TO THIS FUNCTION");
  EXPECT_EQ(shown[1], "SYS011 - ACCESS DENIED TO THIS FUNCTION");
  EXPECT_NE(shown[2].find("SYS05"), std::string::npos) << shown[2];  // invalid for anyone
  EXPECT_EQ(shown[3], "C:\\THREE.EXE Placed in JOBQ");
  EXPECT_EQ(shown[4], "C:\\NINE.EXE Placed in JOBQ");
  EXPECT_EQ(t.shell.state.jobCount, 2);
}

TEST_F(MainMenuTest, AFullCommandFieldGoesOnInASecondFieldOnRowTwentyFive) {
  t.shell.state.queueMode = state::QueueMode::kQueue;
  // 5 + 63 = 68 characters fill the field. The first 67 of them are submitted at once, while all
  // 68 open the second field, whose text is joined on without a blank to make 71.
  std::string first = "ECHO " + std::string(63, 'B');
  Submit(first.substr(0, 67));  // one short of full: no second field
  Shown();
  keys().Type(first + "\r");
  keys().Then([this] {
    shown.push_back(t.test.Row(1, 25));
    EXPECT_EQ(t.test.CellAt(1, 25, 12).attribute, 0x1E);  // the field being edited
  });
  Submit("CDE");
  Shown();
  keys().Extended(kF7);
  ASSERT_EQ(Run(), ScreenId::kMessageQueue);
  ASSERT_EQ(t.shell.state.jobCount, 2);
  EXPECT_EQ(Job(1).command, first.substr(0, 67));
  EXPECT_EQ(Job(2).command, first + "CDE");
  EXPECT_EQ(shown[1], std::string(80, ' '));  // the message line gave way to the field
  EXPECT_EQ(shown[2], (first + "CDE").substr(0, 58) + " Placed in JOBQ");
}

// F8 in the second field drops the text of both fields: the job queue's screen opens and no job is
// made.
TEST_F(MainMenuTest, TheKeyOfTheSecondFieldIsTheKeyOfTheCommandLine) {
  keys().Type("ECHO " + std::string(63, 'B') + "\r");
  keys().Extended(kF8);
  EXPECT_EQ(Run(), ScreenId::kJobQueue);
  EXPECT_EQ(t.shell.state.jobCount, 0);
}

TEST_F(MainMenuTest, FunctionKeysLeadToTheOtherScreens) {
  struct Case {
    std::uint8_t key;
    ScreenId screen;
  };
  // F10 stands last because it signs the user off in the shell state that all three runs share.
  for (Case c : {Case{kF7, ScreenId::kMessageQueue}, Case{kF8, ScreenId::kJobQueue},
                 Case{kF10, ScreenId::kSignOff}}) {
    keys().Extended(c.key);
    EXPECT_EQ(Run(), c.screen) << int{c.key};
  }
}

TEST_F(MainMenuTest, F10LeavesTheSignedOnUserInTheResidentArea) {
  t.area.SetSignedOnUser(1);
  // Read before the run, since signing off clears the user while the event must still carry the
  // old number and level. The assertion below keeps the later check for 0 from passing on a user
  // who was never signed on.
  int signedOn = t.shell.state.signedOnUser;
  int level = t.shell.state.userLevel;
  ASSERT_NE(signedOn, 0);
  keys().Extended(kF10);
  EXPECT_EQ(Run(), ScreenId::kSignOff);
  EXPECT_EQ(t.shell.state.signedOnUser, 0);
  EXPECT_EQ(t.test.resident()[layout::kSignedOnUser], 1);
  EXPECT_EQ(t.test.signEvents(),
            (std::vector<pc::SignEvent>{{pc::SignEventKind::kSignOff, signedOn, level}}));
}

TEST_F(MainMenuTest, F38ReleasesTheQueueOrSaysItIsEmpty) {
  keys().Extended(kF38);
  Shown();
  keys().Extended(kF7);
  ASSERT_EQ(Run(), ScreenId::kMessageQueue);
  EXPECT_EQ(shown[0], "JOBQ Empty");
  t.shell.state.jobCount = 1;
  keys().Extended(kF38);
  EXPECT_EQ(Run(), ScreenId::kDispatch);
}

TEST_F(MainMenuTest, F29OpensTheEditorForLevelZeroOnly) {
  t.shell.state.userLevel = 1;
  keys().Extended(kF29);
  Shown();
  keys().Extended(kF7);
  ASSERT_EQ(Run(), ScreenId::kMessageQueue);
  EXPECT_EQ(shown, std::vector<std::string>{"SYS011 - ACCESS DENIED TO THIS FUNCTION"});
  EXPECT_FALSE(t.shell.state.screenFlags.enterMenuEditor);
  t.shell.state.userLevel = 0;
  // Any number but 0 would do: it shows that F29 clears an old message number before the editor
  // starts.
  t.shell.state.messageNumber = 73;
  keys().Extended(kF29);
  EXPECT_EQ(Run(), ScreenId::kMenuEditor);
  EXPECT_TRUE(t.shell.state.screenFlags.enterMenuEditor);
  EXPECT_EQ(t.shell.state.messageNumber, 0);
}

TEST_F(MainMenuTest, InEditorModeAMenuIsListedAndHandedToTheEditorWithTheOpenResult) {
  // With this flag set the list is drawn as usual, but control goes to the editor instead of the
  // prompt.
  t.shell.state.screenFlags = {.enterMenuEditor = true};
  EXPECT_EQ(Run(), ScreenId::kMenuEditor);
  EXPECT_EQ(t.shell.state.messageNumber, 0);
  EXPECT_EQ(Cells(3, 2, 10), " 1 PAYROLL");
  t.shell.workingEntry = {};
  t.shell.workingEntry.fileSpec = "C:\\MENUS\\NEW.MNU";
  // Without this the menu listed above would still count as open and drawn when the new one is
  // opened. The failed open leads to the editor all the same, and the message number, 59 for
  // SYS059, tells it the result.
  t.shell.state.screenFlags.ForgetMenu();
  keys().Pause(7s);  // SYS059 runs out
  EXPECT_EQ(Run(ScreenId::kOpenMenu), ScreenId::kMenuEditor);
  EXPECT_EQ(t.shell.state.messageNumber, 59);
}

TEST_F(MainMenuTest, F19ReturnsToTheHomeMenuAndRedrawsOnlyWhenItDiffers) {
  ShowOnce();
  std::uint64_t before = t.test.video().CellWrites();
  keys().Extended(kF19);
  keys().Extended(kF7);
  ASSERT_EQ(Run(ScreenId::kPrompt), ScreenId::kMessageQueue);
  // A full list is 40 entries of 34 cells, 1360 writes, so fewer mean that it was not drawn again.
  // Both runs start at the prompt, so that ShowMenu is reached only if F19 asks for it.
  EXPECT_LT(t.test.video().CellWrites() - before, 40u * 34);  // fewer than one list
  SetHomeMenu("SALES MENU", "C:\\MENUS\\SALES.MNU");
  keys().Extended(kF19);
  keys().Extended(kF7);
  ASSERT_EQ(Run(ScreenId::kPrompt), ScreenId::kMessageQueue);
  EXPECT_EQ(t.shell.currentMenu.title, "SALES MENU");
  EXPECT_EQ(Cells(3, 2, 9), " 1 QUOTES");
}

}  // namespace
}  // namespace core

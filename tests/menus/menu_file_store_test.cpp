#include "menus/menu_file_store.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>

#include "dos/dos_file.hpp"
#include "menus/menu_record_bytes.hpp"
#include "support/file_contents.hpp"
#include "support/other_station.hpp"
#include "support/temporary_directory.hpp"
#include "support/test_shell.hpp"

namespace menus {
namespace {

using testing_machine::FileContents;

namespace fs = std::filesystem;

constexpr int kA = 1, kC = 3;

void WriteFile(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// Lays out one record: title in bytes 0 to 30, volume in 31 to 42, file specification in 43 to
// 171, level as a binary byte at 172. Each text ends in a NUL and is filled up with blanks:
// PAYDISK in 12 bytes is 7 characters, the NUL and 4 blanks. A text may be at most one shorter
// than its width, or the unsigned count of blanks wraps around.
std::string Record(const std::string& title, const std::string& volume, const std::string& spec,
                   char level) {
  auto field = [](const std::string& text, std::size_t width) {
    return text + '\0' + std::string(width - 1 - text.size(), ' ');
  };
  return field(title, 31) + field(volume, 12) + field(spec, 129) + level;
}

class MenuFileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { t.AttachArea(); }
  fs::path Host(int drive) const { return t.test.DriveDirectory(drive); }
  state::Shell& shell() { return t.shell; }
  void Name(const std::string& title, const std::string& spec, int level = 0) {
    shell().workingEntry.title = title;
    shell().workingEntry.volumeId = "";
    shell().workingEntry.fileSpec = spec;
    shell().workingEntry.securityLevel = level;
  }
  // Opens a menu file holding `records` (41 empty ones when none are given).
  void OpenWith(const std::string& spec, const fs::path& host, const std::string& records = {}) {
    WriteFile(host, records.empty() ? EmptyMenuFile() : records);
    Name("", spec);
    checks::LocatedFile menu = OpenMenu(shell());
    ASSERT_EQ(menu.result, 0);
    opened = menu.parts;
  }

  testing_machine::TestShell t;
  state::SpecParts opened;  // the check of the menu OpenWith opened
};

TEST_F(MenuFileStoreTest, RecordsAreWrittenByteForByteAndReadBack) {
  OpenWith("C:\\MENUS\\PAY.MNU", Host(kC) / "MENUS" / "PAY.MNU");
  const std::string full(30, 'T');
  Name(full, "C:\\UTIL\\HELLO.BAT", 9);
  WriteEntry(shell(), 2);
  Name("", "", 0);
  WriteEntry(shell(), 41);

  std::string file = FileContents(Host(kC) / "MENUS" / "PAY.MNU");
  // 41 records of 173 bytes; record n starts at (n - 1) * 173, so record 2 at 173 and record 41 at
  // 6920.
  ASSERT_EQ(file.size(), 7093u);
  // 30 characters and the NUL fill the title; an empty text is a NUL and blanks.
  EXPECT_EQ(file.substr(173, 31), full + '\0');
  EXPECT_EQ(file.substr(173, 173), Record(full, "", "C:\\UTIL\\HELLO.BAT", 9));
  EXPECT_EQ(file[173 + 172], '\x09');
  EXPECT_EQ(file.substr(40 * 173), Record("", "", "", 0));

  ReadEntry(shell(), 2);
  EXPECT_EQ(shell().workingEntry.title, full);
  EXPECT_EQ(shell().workingEntry.fileSpec, "C:\\UTIL\\HELLO.BAT");
  EXPECT_EQ(shell().workingEntry.securityLevel, 9);
  EXPECT_TRUE(t.trap.reports.empty());
}

TEST_F(MenuFileStoreTest, ReadsTextUpToTheNulAndTheLevelAsBinary) {
  std::string records = EmptyMenuFile();
  std::string odd = Record("PAYROLL", "PAYDISK", "A:PAY.EXE", 7);
  // PAYROLL takes bytes 0 to 6 and its NUL byte 7, so bytes 8 to 10 are filler.
  odd.replace(8, 3, "xyz");  // behind the NUL: no meaning
  records.replace(0, 173, odd);
  OpenWith("C:ODD.MNU", Host(kC) / "ODD.MNU", records);
  ReadEntry(shell(), 1);
  EXPECT_EQ(shell().workingEntry.title, "PAYROLL");
  EXPECT_EQ(shell().workingEntry.volumeId, "PAYDISK");
  EXPECT_EQ(shell().workingEntry.fileSpec, "A:PAY.EXE");
  EXPECT_EQ(shell().workingEntry.securityLevel, 7);
}

TEST_F(MenuFileStoreTest, UnreadableRecordsGoToTheTrapAndLeaveTheEntryAlone) {
  std::string records = EmptyMenuFile();
  records.replace(43, 129, std::string(129, 'X'));  // record 1: a file specification, no NUL
  // 619 bytes are left: three whole records and 100 bytes of the fourth. OpenMenu still takes the
  // file, so bad records come to light when they are read.
  records.resize(173 * 3 + 100);                    // record 4 is cut short
  OpenWith("C:BAD.MNU", Host(kC) / "BAD.MNU", records);
  Name("KEPT", "C:KEPT.MNU");
  t.trap.answers = {state::Recovery::kIgnore, state::Recovery::kIgnore, state::Recovery::kIgnore,
                    state::Recovery::kIgnore};

  // A text without a NUL gives 5, a record cut short or wholly past the end gives 62, and number
  // 42, beyond the last record, gives 63. One Ignore is prepared for each.
  ReadEntry(shell(), 1);
  ReadEntry(shell(), 4);
  ReadEntry(shell(), 41);
  ReadEntry(shell(), 42);
  ASSERT_EQ(t.trap.reports.size(), 4u);
  EXPECT_EQ(t.trap.reports[0].errorNumber, 5);
  EXPECT_EQ(t.trap.reports[1].errorNumber, 62);
  EXPECT_EQ(t.trap.reports[2].errorNumber, 62);
  EXPECT_EQ(t.trap.reports[3].errorNumber, 63);
  for (const auto& report : t.trap.reports) EXPECT_EQ(report.statementNumber, 41100);
  EXPECT_EQ(shell().workingEntry.title, "KEPT");

  CloseMenuFile(shell());
  t.trap.answers = {state::Recovery::kIgnore, state::Recovery::kIgnore};
  // Reports pile up over the whole test, so these two have the indexes 4 and 5. The statement
  // number tells a read, 41100, from a write, 41200.
  ReadEntry(shell(), 1);
  WriteEntry(shell(), 1);
  EXPECT_EQ(t.trap.reports[4].errorNumber, 52);  // no file open
  EXPECT_EQ(t.trap.reports[5].statementNumber, 41200);
}

// The menu's list reads the 40 entries at once; each entry comes out as ReadEntry gives it, a
// damaged one with the same report. A file that cannot give them all is read entry by entry.
TEST_F(MenuFileStoreTest, TheEntriesReadAtOnceAreThoseReadOneByOne) {
  std::string records = EmptyMenuFile();
  records.replace(0, 173, Record("PAYROLL", "PAYDISK", "A:PAY.EXE", 7));
  records.replace(6 * 173 + 43, 129, std::string(129, 'X'));  // record 7: no NUL
  records.replace(39 * 173, 173, Record("LAST", "", "C:LAST.MNU", 0));
  OpenWith("C:ALL.MNU", Host(kC) / "ALL.MNU", records);
  std::optional<std::vector<RecordBytes>> all = ReadAllEntries(shell());
  ASSERT_TRUE(all);
  ASSERT_EQ(all->size(), 40u);
  t.trap.answers.assign(2, state::Recovery::kIgnore);
  for (int n = 1; n <= kEntries; ++n) {
    SCOPED_TRACE(n);
    Name("KEPT", "");
    ReadEntry(shell(), n);
    state::WorkingEntry one = shell().workingEntry;
    Name("KEPT", "");
    DecodeEntry(shell(), n, (*all)[static_cast<std::size_t>(n - 1)]);
    EXPECT_EQ(shell().workingEntry.title, one.title);
    EXPECT_EQ(shell().workingEntry.volumeId, one.volumeId);
    EXPECT_EQ(shell().workingEntry.fileSpec, one.fileSpec);
    EXPECT_EQ(shell().workingEntry.securityLevel, one.securityLevel);
  }
  EXPECT_EQ(shell().workingEntry.title, "LAST");
  ASSERT_EQ(t.trap.reports.size(), 2u) << "record 7, read either way";
  EXPECT_EQ(t.trap.reports[0].errorNumber, t.trap.reports[1].errorNumber);
  EXPECT_EQ(t.trap.reports[1].statementNumber, 41100);

  OpenWith("C:SHORT.MNU", Host(kC) / "SHORT.MNU", records.substr(0, 20 * 173));
  EXPECT_FALSE(ReadAllEntries(shell())) << "a file cut short is read entry by entry";
  CloseMenuFile(shell());
  EXPECT_FALSE(ReadAllEntries(shell())) << "no file open";
}

TEST_F(MenuFileStoreTest, TextsOverTheirCapacityAreRefusedNotWritten) {
  OpenWith("C:PAY.MNU", Host(kC) / "PAY.MNU");
  // One character too many: the title field has 31 bytes and the NUL needs one, so 30 is the most.
  Name(std::string(31, 'T'), "");
  t.trap.answers = {state::Recovery::kIgnore};
  WriteEntry(shell(), 1);
  ASSERT_EQ(t.trap.reports.size(), 1u);
  EXPECT_EQ(t.trap.reports[0].errorNumber, 5);
  EXPECT_EQ(FileContents(Host(kC) / "PAY.MNU"), EmptyMenuFile());
}

TEST_F(MenuFileStoreTest, WriteProtectedMediumIsReportedAndRetried) {
  OpenWith("A:PAY.MNU", Host(kA) / "PAY.MNU");
  // The directory loses its write permission while the file keeps its own; the store is expected
  // to take that for a protected disk and report 70.
  fs::permissions(Host(kA), fs::perms::owner_write | fs::perms::group_write,
                  fs::perm_options::remove);
  Name("PAYROLL", "A:PAY.EXE", 3);
  t.trap.answers = {state::Recovery::kIgnore};
  WriteEntry(shell(), 1);
  ASSERT_EQ(t.trap.reports.size(), 1u);
  EXPECT_EQ(t.trap.reports[0].errorNumber, 70);
  EXPECT_EQ(t.trap.reports[0].statementNumber, 41200);
  EXPECT_EQ(FileContents(Host(kA) / "PAY.MNU"), EmptyMenuFile());

  // The operator removes the protection and chooses Retry.
  struct Unprotect final : state::ErrorTrap {
    explicit Unprotect(fs::path protectedDir) : dir(std::move(protectedDir)) {}
    // The protection goes before Retry is returned, so the repeated write finds the directory
    // writable.
    state::Recovery Report(const dos::RunError&, int) override {
      fs::permissions(dir, fs::perms::owner_write, fs::perm_options::add);
      return state::Recovery::kRetry;
    }
    fs::path dir;
  };
  fs::permissions(Host(kA), fs::perms::owner_write, fs::perm_options::remove);
  Unprotect unprotect(Host(kA));
  // The trap is handed over when a shell is built, so the retry needs a second shell on the same
  // machine parts. The open file is moved to it, which leaves the first shell without one.
  state::Shell other{t.dos, t.video, t.keyboard, t.clock, t.sound, t.area, unprotect};
  other.menuFile = std::move(shell().menuFile);
  other.workingEntry = shell().workingEntry;
  WriteEntry(other, 1);
  EXPECT_EQ(FileContents(Host(kA) / "PAY.MNU").substr(0, 173),
            Record("PAYROLL", "", "A:PAY.EXE", 3));
}

TEST_F(MenuFileStoreTest, OpenMenuNamesTheMenuAndHandsBackThePreviousOne) {
  WriteFile(Host(kA) / "STOCK.MNU", EmptyMenuFile());
  Name("", "A:STOCK.MNU", 4);
  shell().workingEntry.recordNumber = 12;
  ASSERT_EQ(OpenMenu(shell()).result, 0);
  EXPECT_EQ(shell().currentMenu.title, "STOCK MENU");
  EXPECT_EQ(shell().currentMenu.fileSpec, "A:STOCK.MNU");
  EXPECT_EQ(t.area.ReadCurrentMenu().title, "STOCK MENU");
  EXPECT_EQ(t.area.ReadCurrentMenu().fileSpec, "A:STOCK.MNU");
  // No menu was open before: the working entry holds empty texts, its level and number kept.
  EXPECT_EQ(shell().workingEntry.title, "");
  EXPECT_EQ(shell().workingEntry.fileSpec, "");
  EXPECT_EQ(shell().workingEntry.securityLevel, 4);
  EXPECT_EQ(shell().workingEntry.recordNumber, 12);
  EXPECT_TRUE(shell().menuFile);

  WriteFile(Host(kC) / "MENUS" / "PAY.MNU", EmptyMenuFile());
  Name("Payroll", "C:\\MENUS\\PAY.MNU");
  ASSERT_EQ(OpenMenu(shell()).result, 0);
  EXPECT_EQ(shell().workingEntry.title, "STOCK MENU");
  EXPECT_EQ(shell().currentMenu.title, "Payroll");
  SwapEntryAndMenu(shell());
  SwapEntryAndMenu(shell());
  EXPECT_EQ(shell().workingEntry.title, "STOCK MENU");
  EXPECT_EQ(shell().workingEntry.fileSpec, "A:STOCK.MNU");
  EXPECT_EQ(shell().currentMenu.fileSpec, "C:\\MENUS\\PAY.MNU");
}

TEST_F(MenuFileStoreTest, RefusedMenusChangeNothing) {
  OpenWith("C:MAIN.MNU", Host(kC) / "MAIN.MNU");
  dos::DosFile* open = shell().menuFile.get();
  WriteFile(Host(kC) / "JOB.BAT", "ECHO");
  struct Case {
    const char* spec;
    int result;
  };
  const Case cases[] = {
      {"C:JOB.BAT", 53},  // exists, but is no menu
      {"Z:PAY.MNU", 53},  // refused before the extension was looked at
      {"DIR", 53},       {"C:\\NONE\\PAY.MNU", 58}, {"C:PAY.MNU", 59},
  };
  for (const Case& c : cases) {
    Name("", c.spec);
    EXPECT_EQ(OpenMenu(shell()).result, c.result) << c.spec;
    EXPECT_EQ(shell().workingEntry.title, "") << c.spec;
    EXPECT_EQ(shell().currentMenu.title, "MAIN MENU");
    EXPECT_EQ(t.area.ReadCurrentMenu().title, "MAIN MENU");
    EXPECT_EQ(shell().menuFile.get(), open);
  }
}

TEST_F(MenuFileStoreTest, CreatedMenuHasItsParentFirstAndExactFiller) {
  // Created with no menu open: no parent.
  Name("First", "C:\\MENUS\\FIRST.MNU", 6);
  fs::create_directories(Host(kC) / "MENUS");
  checks::LocatedFile first = OpenMenu(shell());
  ASSERT_EQ(first.result, 59);
  CreateMenuFile(shell(), first.parts);
  std::string expected;
  for (int n = 1; n <= 40; ++n) expected += Record("", "", "", 0);
  EXPECT_EQ(FileContents(Host(kC) / "MENUS" / "FIRST.MNU"), expected + Record("", "", "", 6));

  // Created from an entry of level 3 while First is open: that is its parent.
  Name("Stock", "C:\\MENUS\\STOCK.MNU", 3);
  checks::LocatedFile stock = OpenMenu(shell());
  ASSERT_EQ(stock.result, 59);
  CreateMenuFile(shell(), stock.parts);
  std::string file = FileContents(Host(kC) / "MENUS" / "STOCK.MNU");
  ASSERT_EQ(file.size(), 7093u);
  EXPECT_EQ(file.substr(40 * 173), Record("First", "", "C:\\MENUS\\FIRST.MNU", 3));
  EXPECT_EQ(file.substr(0, 173), Record("", "", "", 0));
  EXPECT_EQ(shell().currentMenu.title, "Stock");
  EXPECT_EQ(t.area.ReadCurrentMenu().fileSpec, "C:\\MENUS\\STOCK.MNU");
  EXPECT_EQ(shell().workingEntry.title, "");
  EXPECT_EQ(shell().workingEntry.securityLevel, 0);
}

// A menu file is data: one that the editor writes or makes is no program of the host.
TEST_F(MenuFileStoreTest, AMenuTheEditorWritesOrMakesIsNotExecutable) {
  fs::path pay = Host(kC) / "MENUS" / "PAY.MNU";
  OpenWith("C:\\MENUS\\PAY.MNU", pay);
  fs::permissions(pay, fs::perms(0755));
  Name("Pay", "C:\\UTIL\\PAY.BAT", 5);
  WriteEntry(shell(), 1);
  EXPECT_EQ(testing_machine::FileMode(pay), 0644u);

  Name("Stock", "C:\\MENUS\\STOCK.MNU", 3);
  checks::LocatedFile stock = OpenMenu(shell());
  ASSERT_EQ(stock.result, 59);
  CreateMenuFile(shell(), stock.parts);
  EXPECT_EQ(testing_machine::FileMode(Host(kC) / "MENUS" / "STOCK.MNU"), 0644u);
}

state::MenuRecord Filled(char c, std::uint8_t level) {
  // Each text fills its field up to the NUL, so no blanks are left. The first and the last byte of
  // the two values differ, so a record cut at any point matches neither.
  return {std::string(30, c), std::string(11, c), std::string(128, c), level};
}

// A writer that rewrites all 41 records again and again, each time with the other of two
// values that differ in every byte, is killed at some moment: every record in the file is then
// one value or the other, whole, never the start of one and the end of the other. Record 24
// lies across byte 4096, where the file's pages meet.
TEST_F(MenuFileStoreTest, AWriterKilledWhileWritingLeavesEveryRecordWhole) {
  fs::path host = Host(kC) / "MENUS" / "PAY.MNU";
  OpenWith("C:\\MENUS\\PAY.MNU", host);
  const state::MenuRecord values[2] = {Filled('A', 1), Filled('B', 2)};
  const std::string encoded[2] = {
      Record(values[0].title, values[0].volumeId, values[0].fileSpec, 1),
      Record(values[1].title, values[1].volumeId, values[1].fileSpec, 2)};
  for (int round = 0; round < 20; ++round) {
    int started[2];
    ASSERT_EQ(::pipe(started), 0);
    pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      ::close(started[0]);
      // The child must not get back into the test runner: exceptions stop here, and _exit leaves
      // without running destructors or exit handlers.
      try {
        for (long pass = 0;; ++pass) {
          static_cast<state::MenuRecord&>(shell().workingEntry) = values[pass % 2];
          for (int n = 1; n <= kParentEntry; ++n) WriteEntry(shell(), n);
          // Sent after a whole pass, so no empty record of the new file is left when the kill
          // comes. It follows pass 0, 1 or 2 in turn, which varies the moment.
          if (pass == round % 3) (void)!::write(started[1], "x", 1);
        }
      } catch (...) {
      }
      ::_exit(1);
    }
    ::close(started[1]);
    char byte = 0;
    // Waits for the writer's byte. The parent's own write end is closed first, so a writer that
    // dies early gives a read of 0 here instead of an endless wait.
    ASSERT_EQ(::read(started[0], &byte, 1), 1);
    ::kill(writer, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ::close(started[0]);
    // An exit with 1 would mean that the writer failed by itself, and the file would prove nothing
    // about a kill.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    std::string file = FileContents(host);
    ASSERT_EQ(file.size(), 7093u);
    for (int n = 1; n <= kParentEntry; ++n) {
      std::string record = file.substr(static_cast<std::size_t>(n - 1) * 173, 173);
      EXPECT_TRUE(record == encoded[0] || record == encoded[1])
          << "round " << round << ", record " << n << ": " << record;
    }
  }
}

class MenuDeletionTest : public MenuFileStoreTest {
 protected:
  fs::path Child() const { return Host(kC) / "MENUS" / "CHILD.MNU"; }
  // The child menu open, with a parent and no entries, as Delete Menu finds it.
  void OpenChild() {
    std::string records = EmptyMenuFile();
    // Record 41 names the parent and does not count as an entry: the menu still passes as empty
    // below.
    records.replace(40 * 173, 173, Record("Main", "", "C:\\MENUS\\MAIN.MNU", 0));
    OpenWith("C:\\MENUS\\CHILD.MNU", Child(), records);
  }
  // Another station's write of record n.
  void TheyWrite(int n, const std::string& title) {
    // A separate handle through the other station's drives, so this station's shell is not told of
    // the change.
    dos::DosFile file(other.drives(), "C:\\MENUS\\CHILD.MNU", dos::DosFile::Mode::kOpenExisting);
    std::string record = Record(title, "", "C:\\PAY.BAT", 0);
    file.WriteAt(static_cast<std::uint64_t>(n - 1) * 173,
                 {reinterpret_cast<const std::uint8_t*>(record.data()), record.size()});
  }
  testing_machine::OtherStation other{t.test};
};

TEST_F(MenuDeletionTest, AnEmptyMenuIsDeletedAndItsFileClosed) {
  OpenChild();
  EXPECT_EQ(DeleteMenuFile(shell(), opened), 0);
  EXPECT_FALSE(fs::exists(Child()));
  EXPECT_EQ(shell().menuFile, nullptr);
  EXPECT_TRUE(t.trap.reports.empty());
}

// Between the editor's look at the entries and the deletion, another station sharing the
// directory gave the menu an entry: the menu is in use and stays.
TEST_F(MenuDeletionTest, AnEntryWrittenByAnotherStationKeepsTheMenu) {
  OpenChild();
  TheyWrite(7, "Payroll");
  EXPECT_EQ(DeleteMenuFile(shell(), opened), 40);
  EXPECT_EQ(FileContents(Child()).substr(6 * 173, 173), Record("Payroll", "", "C:\\PAY.BAT", 0));
  EXPECT_TRUE(t.trap.reports.empty());
}

TEST_F(MenuDeletionTest, AMenuDeletedByAnotherStationIsReportedNotWrittenNorMadeAgain) {
  OpenChild();
  dos::DosFile(other.drives(), "C:\\MENUS\\CHILD.MNU", dos::DosFile::Mode::kOpenExisting).Remove();
  // This station's editor writes an entry of the menu it still has open.
  Name("Payroll", "C:\\PAY.BAT", 0);
  t.trap.answers = {state::Recovery::kRetry, state::Recovery::kIgnore};
  WriteEntry(shell(), 1);
  ASSERT_EQ(t.trap.reports.size(), 2u);  // Retry finds it gone again
  EXPECT_EQ(t.trap.reports[0].errorNumber, 53);
  EXPECT_EQ(t.trap.reports[0].statementNumber, 41200);
  EXPECT_FALSE(fs::exists(Child()));

  // Deleting it here too: gone already.
  t.trap.answers = {state::Recovery::kIgnore};
  EXPECT_EQ(DeleteMenuFile(shell(), opened), 0);
  ASSERT_EQ(t.trap.reports.size(), 3u);
  EXPECT_EQ(t.trap.reports[2].errorNumber, 53);
  EXPECT_EQ(t.trap.reports[2].statementNumber, 3150);
  EXPECT_FALSE(fs::exists(Child()));
}

}  // namespace
}  // namespace menus

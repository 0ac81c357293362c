/*
 * Calls DosServices on a test machine whose drives are host directories and compares results,
 * screen cells and current directories. Most calls report failure through a result code: 15 for a
 * drive that does not exist, 22 for one without a medium, 255 for nothing found. Only ClearRows
 * throws a run error. Searches and directory calls use their arguments both ways, so the tests
 * also check that a failed call leaves them alone. Several texts come padded with NULs, and the
 * services have to ignore the padding.
 */
#include "dos/dos_services.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <ctime>
#include <fstream>

#include "dos/run_error.hpp"
#include "support/test_machine.hpp"

namespace {

namespace fs = std::filesystem;
using dos::DirectorySearch;
using dos::DosServices;

// Drives count from 1, and 0 stands for the current one, C: at the start. The machine has no D:,
// which makes kD the missing drive in these tests.
constexpr int kA = 1, kB = 2, kC = 3, kD = 4;

class DosServicesTest : public ::testing::Test {
 protected:
  fs::path MakeFile(int drive, const fs::path& relative, std::size_t size = 10) {
    fs::path path = machine_.DriveDirectory(drive) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << std::string(size, 'x');
    return path;
  }
  static void SetModified(const fs::path& path, std::tm local) {
    // Lets mktime work out whether summer time applies on that date. A fixed 0 could move the hour
    // by one in some time zones.
    local.tm_isdst = -1;
    timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
  // Mounts the same directory again under another label, so files already on the drive stay.
  void Relabel(int drive, const std::string& label) {
    machine_.machine().drives.Mount(drive, pc::Medium{machine_.DriveDirectory(drive), label});
  }
  // The search goes in with name, attribute and, in size, the unit for the file size. On success
  // the results replace them, so a search has to be set up again before it is reused.
  int Find(DirectorySearch& search) {
    return services_.FindDirectoryEntry(DosServices::kFindFirst, search);
  }
  // Takes the path by value because DirectoryFunction needs a string it can change. The drive is
  // passed as 0: for a change of directory it is read from the path.
  int ChangeDirectory(std::string path) {
    return services_.DirectoryFunction(DosServices::kChangeDirectory, path, 0);
  }

  testing_machine::TestMachine machine_;
  // Built from machine_, so it must be declared after it.
  DosServices services_{machine_.machine()};
};

TEST_F(DosServicesTest, AttachGivesTheMainAndMessageBlocks) {
  dos::AreaBlocks blocks = services_.AttachResidentArea();
  // Comparing addresses shows that the blocks are views of the resident memory and not copies. The
  // message block starts where the 1024 bytes of the main block end.
  EXPECT_EQ(blocks.main.data(), machine_.resident().data());
  EXPECT_EQ(blocks.main.size(), 1024u);
  EXPECT_EQ(blocks.message.data(), machine_.resident().data() + 1024);
  EXPECT_EQ(blocks.message.size(), 750u);
}

TEST_F(DosServicesTest, LookupEnvironmentFindsTheFirstStringWithTheExactName) {
  // The order matters: COMSPECX comes first to catch a match by prefix, and the second COMSPEC
  // must never be returned.
  machine_.machine().environment = {"COMSPECX=1",
                                    "COMSPEC=C:\\COMMAND.COM",
                                    "COMSPEC=second",
                                    "EMPTY=",
                                    "comvol=lower",
                                    "TOOLONG=" + std::string(64, 'x'),
                                    "LONGEST=" + std::string(63, 'y')};
  // The wanted text includes the "=", which ends the name and keeps COMSPEC= from matching
  // COMSPECX=1. A value may have up to 63 characters; one of 64 counts as not found and is not cut
  // short. An empty value is found, unlike a missing name.
  struct Case {
    std::string wanted;
    std::optional<std::string> value;
  } cases[] = {
      {"COMSPEC=", "C:\\COMMAND.COM"},
      {std::string("COMSPEC=\0\0\0\0", 12), "C:\\COMMAND.COM"},  // NUL-padded as DOS passes it
      {"COMSPECX=", "1"},
      {"EMPTY=", ""},
      {"MISSING=", std::nullopt},
      {"COMVOL=", std::nullopt},  // case counts
      {"TOOLONG=", std::nullopt},
      {"LONGEST=", std::string(63, 'y')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(services_.LookupEnvironment(c.wanted), c.value) << c.wanted;
  }
}

TEST_F(DosServicesTest, SelectDriveSetsOrReportsTheCurrentDrive) {
  EXPECT_EQ(services_.SelectDrive(0), kC);
  EXPECT_EQ(services_.SelectDrive(kA), kA);
  EXPECT_EQ(services_.SelectDrive(0), kA);
  // The answer is the drive asked for even though D: does not exist. Only the query on the next
  // line shows that the current drive is still A:.
  EXPECT_EQ(services_.SelectDrive(kD), kD);  // not tested for success, as DOS does
  EXPECT_EQ(services_.SelectDrive(0), kA);
}

TEST_F(DosServicesTest, QueryDiskSpaceGivesMediaByteAndKilobytes) {
  struct statvfs info {};
  ASSERT_EQ(::statvfs(machine_.DriveDirectory(kC).c_str(), &info), 0);
  // The expected size is capped at 65535 KB, which a host disk will usually exceed.
  auto totalKb = std::min<std::uint64_t>(info.f_blocks * info.f_frsize / 1024, 65535);

  dos::DiskSpaceInfo fixed = services_.QueryDiskSpace(kC);
  EXPECT_EQ(fixed.resultCode, 0);
  EXPECT_EQ(fixed.mediaByte, 0xF8);
  EXPECT_EQ(fixed.totalKb, static_cast<int>(totalKb));
  // Only a bound, because free space on the host can change between two calls.
  EXPECT_LE(fixed.freeKb, fixed.totalKb);
  EXPECT_EQ(services_.QueryDiskSpace(kA).mediaByte, 0xF0);
  EXPECT_EQ(services_.QueryDiskSpace(0).mediaByte, 0xF8);

  machine_.machine().drives.Mount(kA, std::nullopt);
  dos::DiskSpaceInfo empty = services_.QueryDiskSpace(kA);
  EXPECT_EQ(empty.resultCode, 22);
  EXPECT_EQ(empty.totalKb, 0);
  EXPECT_EQ(empty.freeKb, 0);
  EXPECT_EQ(services_.QueryDiskSpace(kD).resultCode, 15);
}

TEST_F(DosServicesTest, QueryDiskSpaceOfASizedDisketteGivesItsOwnKilobytes) {
  machine_.machine().drives.Mount(kA, pc::Medium{machine_.DriveDirectory(kA), "PAYDISK", 360});
  // 7093 bytes are a little under 7 KB, and space is used up in whole kilobytes, so 7 of the 354
  // go. The 354 are what a 360 KB diskette has left for files after its system areas.
  std::ofstream(machine_.DriveDirectory(kA) / "MENU.MNU") << std::string(7093, 'x');
  dos::DiskSpaceInfo space = services_.QueryDiskSpace(kA);
  EXPECT_EQ(space.resultCode, 0);
  EXPECT_EQ(space.mediaByte, 0xF0);
  EXPECT_EQ(space.totalKb, 354);
  EXPECT_EQ(space.freeKb, 354 - 7);
}

TEST_F(DosServicesTest, ChangeDirectorySetsThatDrivesDirectory) {
  fs::create_directories(machine_.DriveDirectory(kB) / "menus");
  // The length of 9 takes in the NUL after the 8 characters of the path. The directory is found
  // although it is lower case on the host, and is reported in upper case.
  EXPECT_EQ(ChangeDirectory(std::string("B:\\MENUS\0", 9)), 0);
  EXPECT_EQ(machine_.dos().CurrentDirectory(kB), "MENUS");
  EXPECT_EQ(machine_.dos().CurrentDrive(), kC);

  // Comes in as 63 NULs and must come back as just the 5 characters of the name, with no drive,
  // leading backslash or padding.
  std::string path(63, '\0');
  EXPECT_EQ(services_.DirectoryFunction(DosServices::kGetCurrentDirectory, path, kB), 0);
  EXPECT_EQ(path, "MENUS");

  EXPECT_EQ(ChangeDirectory("B:\\"), 0);
  EXPECT_EQ(machine_.dos().CurrentDirectory(kB), "");
  // A missing directory and a path with only a drive both give 3. A bad drive gives 15 and an
  // empty one 22, even for the root.
  EXPECT_EQ(ChangeDirectory("B:\\NOPE"), 3);
  EXPECT_EQ(ChangeDirectory("B:"), 3);
  EXPECT_EQ(ChangeDirectory("D:\\"), 15);
  EXPECT_EQ(ChangeDirectory("?:\\"), 15);
  machine_.machine().drives.Mount(kA, std::nullopt);
  EXPECT_EQ(ChangeDirectory("A:\\"), 22);
  path = "unchanged";
  EXPECT_EQ(services_.DirectoryFunction(DosServices::kGetCurrentDirectory, path, kD), 15);
  EXPECT_EQ(path, "unchanged");
}

TEST_F(DosServicesTest, FindsAFileWithItsDateTimeAndSizeInKilobytes) {
  std::tm local{};
  // In std::tm years count from 1900 and months from 0, so 2 is March and must come back as month
  // 3.
  local.tm_year = 2026 - 1900, local.tm_mon = 2, local.tm_mday = 14;
  local.tm_hour = 9, local.tm_min = 26, local.tm_sec = 40;
  // Size 1 is expected below: with no unit given, 1500 bytes are divided by 1024 and the rest is
  // dropped.
  SetModified(MakeFile(kA, "MENU.MNU", 1500), local);
  DirectorySearch search{.name = std::string("A:MENU.MNU\0\0\0\0\0", 15)};
  ASSERT_EQ(Find(search), 0);
  EXPECT_EQ(search.name, "MENU.MNU");
  EXPECT_EQ(search.attribute, 0);
  EXPECT_EQ((std::vector<int>{search.hour, search.minute, search.day, search.month, search.year,
                              search.size}),
            (std::vector<int>{9, 26, 14, 3, 2026, 1}));
}

TEST_F(DosServicesTest, SizeIsDividedByTheUnitRoundedAsAsked) {
  MakeFile(kC, "DATA.DAT", 1500);
  // The low 15 bits are the unit, with 0 meaning 1024, and the top bit asks for rounding up. So
  // 1500 by 1024 gives 1 or 2, and 1500 by 7 is 214.3 and gives 215. With unit 100 the division is
  // exact and the top bit changes nothing.
  struct Case {
    std::uint16_t unit;
    int size;
  } cases[] = {{0, 1}, {0x8000, 2}, {100, 15}, {0x8000 | 100, 15}, {1, 1500}, {0x8000 | 7, 215}};
  for (const Case& c : cases) {
    DirectorySearch search{.name = "DATA.DAT", .size = c.unit};
    ASSERT_EQ(Find(search), 0);
    EXPECT_EQ(search.size, c.size) << c.unit;
  }
}

TEST_F(DosServicesTest, SearchesTheCurrentDirectoryForFilesOnly) {
  MakeFile(kA, "SUB/INNER.MNU");
  MakeFile(kA, "OUTER.MNU");
  DirectorySearch inner{.name = "A:INNER.MNU"};
  EXPECT_EQ(Find(inner), 255);
  EXPECT_EQ(inner.name, "A:INNER.MNU");  // left as it was

  ASSERT_EQ(ChangeDirectory("A:\\SUB"), 0);
  // The same search object is used again, which works only because the failed search left its name
  // unchanged.
  EXPECT_EQ(Find(inner), 0);
  // OUTER.MNU fits the pattern too but lies in the root, so finding INNER.MNU shows that wildcards
  // also stay within the current directory.
  DirectorySearch wildcard{.name = "A:*.M?U"};
  EXPECT_EQ(Find(wildcard), 0);
  EXPECT_EQ(wildcard.name, "INNER.MNU");

  ASSERT_EQ(ChangeDirectory("A:\\"), 0);
  DirectorySearch directory{.name = "A:SUB"};
  EXPECT_EQ(Find(directory), 255);
}

TEST_F(DosServicesTest, FindsTheVolumeLabel) {
  // A label is handled as a name of 8 characters and an extension of 3, each ending at its first
  // blank, and is given back joined without a dot. "PAY DISKABC" splits into "PAY DISK" and "ABC",
  // the first part is cut to "PAY", and the result is "PAYABC".
  struct Case {
    const char* label;
    const char* text;
    int result;
    const char* found;
  } cases[] = {
      {"PAYDISK", "A:PAYDISK", 0, "PAYDISK"},
      {"PAYDISK", "A:STOCK", 255, "A:STOCK"},
      {"PAYROLLDISK", "A:PAYROLLDISK", 0, "PAYROLLDISK"},  // 8 + 3, no dot
      {"PAYROLL-01", "A:PAYROLL-01", 0, "PAYROLL-01"},
      {"PAY DISKABC", "A:PAY DISKABC", 0, "PAYABC"},
      {"PAY DISKABC", "A:*.*", 0, "PAYABC"},
      {"", "A:*.*", 255, "A:*.*"},
  };
  for (const Case& c : cases) {
    Relabel(kA, c.label);
    DirectorySearch search{.name = c.text, .attribute = 8};
    EXPECT_EQ(Find(search), c.result) << c.label << " / " << c.text;
    EXPECT_EQ(search.name, c.found) << c.label << " / " << c.text;
    EXPECT_EQ(search.attribute, 8);
  }
}

TEST_F(DosServicesTest, SearchFailuresGiveTheirResultCodes) {
  // A text with no name after the drive gives 13, for files and labels alike. A digit as drive
  // letter counts as a missing drive here.
  struct Case {
    const char* text;
    std::uint8_t attribute;
    int result;
  } cases[] = {
      {"A:", 0, 13}, {"A:", 8, 13}, {"D:X", 0, 15}, {"Q:X", 8, 15}, {"1:X", 0, 15},
  };
  for (const Case& c : cases) {
    DirectorySearch search{.name = c.text, .attribute = c.attribute};
    EXPECT_EQ(Find(search), c.result) << c.text;
  }
  machine_.machine().drives.Mount(kA, std::nullopt);
  for (std::uint8_t attribute : {0, 8}) {
    DirectorySearch search{.name = "A:PAYDISK", .attribute = attribute};
    EXPECT_EQ(Find(search), 22) << int(attribute);
  }
}

TEST_F(DosServicesTest, ClearRowsBlanksInTheColoursAndHomesTheCursor) {
  machine_.video().Fill(1, 0, 0, 25 * 80, {'X', 0x07});
  // The cursor of page 2 is set so the test can see that clearing rows on page 1 leaves it alone.
  machine_.video().SetCursor(2, 4, 4);
  // The foreground keeps its low 4 bits, 30 becoming 14, and the background its low 3, 9 becoming
  // 1. Together they make attribute 0x1E.
  services_.ClearRows(1, 3, 5, 14 + 16, 9);  // colours are masked: 14 on 1

  EXPECT_EQ(machine_.Row(1, 2), std::string(80, 'X'));
  for (int row = 3; row <= 5; ++row) {
    EXPECT_EQ(machine_.Row(1, row), std::string(80, ' ')) << row;
    EXPECT_EQ(machine_.CellAt(1, row, 80).attribute, 0x1E) << row;
  }
  EXPECT_EQ(machine_.Row(1, 6), std::string(80, 'X'));
  // The video counts rows from 0, so 2 is row 3, the first one cleared.
  EXPECT_EQ(machine_.video().CursorRow(1), 2);
  EXPECT_EQ(machine_.video().CursorColumn(1), 0);
  EXPECT_EQ(machine_.video().CursorRow(2), 4);

  // The last row on its own: blanking its final column must not scroll the page.
  services_.ClearRows(1, 25, 25, 7, 0);
  EXPECT_EQ(machine_.Row(1, 25), std::string(80, ' '));
  // Page 4, row 0 and row 26 each lie one step outside the range. Each case breaks a single limit,
  // so a missing check shows by itself.
  for (auto [page, first, last] : {std::tuple{4, 1, 1}, {1, 0, 1}, {1, 1, 26}}) {
    try {
      services_.ClearRows(page, first, last, 7, 0);
      // Reached only if ClearRows accepted the values without throwing.
      ADD_FAILURE() << page << " " << first << " " << last;
    } catch (const dos::RunError& error) {
      EXPECT_EQ(error.errorNumber(), dos::kIllegalFunctionCall);
    }
  }
}

}  // namespace

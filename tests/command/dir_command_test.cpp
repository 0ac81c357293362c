/*
 * Checks what DIR prints, from the header over the entries to the line of free space. The fixture
 * builds C:\QUEUE with fixed sizes and times, so the entries can be compared as text; Entries cuts
 * them out of the output. Further tests vary the argument, provoke failures, and look at the wide
 * and the paged form.
 */
#include <regex>

#include "command/internal_command_fixture.hpp"

namespace testing_machine {
namespace {

class DirCommandTest : public InternalCommandTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(Host(kC, "QUEUE/OLD"));
    SetTime(MakeFile(kC, "QUEUE/JOBQ.BAT", std::string(1234, 'x')), 2026, 12, 22, 9, 5);
    SetTime(MakeFile(kC, "QUEUE/KIPA.EXE", std::string(25307, 'x')), 1987, 3, 17, 12, 0);
    SetTime(MakeFile(kC, "QUEUE/README", ""), 2026, 1, 2, 0, 7);
    SetTime(Host(kC, "QUEUE/OLD"), 2025, 11, 30, 23, 59);
    // Comes after the files are made, since a new entry in a directory changes that directory's
    // own time.
    SetTime(Host(kC, "QUEUE"), 2025, 6, 1, 13, 15);
  }

  // The listing between the header and the line of free space.
  static std::string Entries(const std::string& output) {
    std::size_t start = output.find("\r\n\r\n", output.find("Directory of")) + 4;
    // The search starts at size - 3 to pass over the final CR LF at size - 2, so it finds the one
    // before the last line; + 2 keeps that line end in the result.
    return output.substr(start, output.rfind("\r\n", output.size() - 3) + 2 - start);
  }
};

TEST_F(DirCommandTest, ListsADirectoryAsDosDoes) {
  std::string output = Run("DIR", " \\QUEUE");
  EXPECT_TRUE(
      output.starts_with("\r\n Volume in drive C is HARDDISK\r\n"
                         " Directory of  C:\\QUEUE\r\n\r\n"))
      << output;
  // Times are on a 12-hour clock: 0:07 is 12:07a and 12:00 is 12:00p. Both dot entries carry
  // QUEUE's own time.
  EXPECT_EQ(Entries(output),
            ".            <DIR>      6-01-25   1:15p\r\n"
            "..           <DIR>      6-01-25   1:15p\r\n"
            "JOBQ     BAT     1234  12-22-26   9:05a\r\n"
            "KIPA     EXE    25307   3-17-87  12:00p\r\n"
            "OLD          <DIR>     11-30-25  11:59p\r\n"
            "README              0   1-02-26  12:07a\r\n");
  // The count of 6 includes the dot entries and OLD; the free bytes depend on the host, so a
  // pattern stands for them.
  EXPECT_TRUE(
      std::regex_search(output, std::regex("\r\n        6 File\\(s\\) +[0-9]+ bytes free\r\n$")))
      << output;
}

TEST_F(DirCommandTest, ASizedDisketteShowsItsOwnFreeSpace) {
  machine_.machine().drives.Mount(kA, pc::Medium{Host(kA), "PAYDISK", 360});
  MakeFile(kA, "PAY.MNU", std::string(1500, 'x'));  // two units of 1 KB
  // The 1500 bytes take up 2048, so 360448 free means 362496 for files on an empty diskette: 354
  // KB of the 360.
  EXPECT_TRUE(Run("DIR", " A:").ends_with("        1 File(s)    360448 bytes free\r\n"))
      << Run("DIR", " A:");
}

TEST_F(DirCommandTest, ArgumentsNameADirectoryOrAPatternOfNames) {
  ASSERT_FALSE(state_.drives.ChangeDirectory(kC, "\\QUEUE"));
  struct Case {
    const char* tail;
    const char* directory;
    std::vector<std::string> names;
  } cases[] = {
      {"", "C:\\QUEUE", {".", "..", "JOBQ", "KIPA", "OLD", "README"}},
      {" *.BAT", "C:\\QUEUE", {"JOBQ"}},
      {" jobq", "C:\\QUEUE", {"JOBQ"}},  // a name alone means all its extensions
      {" K?PA.*", "C:\\QUEUE", {"KIPA"}},
      {" OLD", "C:\\QUEUE\\OLD", {".", ".."}},
      {" ..", "C:\\", {"QUEUE"}},
      {" C:\\", "C:\\", {"QUEUE"}},
      {" \\queue\\old\\..\\*.exe", "C:\\QUEUE", {"KIPA"}},
  };
  for (const Case& c : cases) {
    std::string output = Run("dir", c.tail);
    EXPECT_NE(output.find(std::string(" Directory of  ") + c.directory + "\r\n"), std::string::npos)
        << c.tail << "\n"
        << output;
    std::vector<std::string> names;
    std::string entries = Entries(output);
    // The entries end in CR LF, so the last step lands on entries.size() and ends the loop. A name
    // stops at the first blank, without its extension.
    for (std::size_t at = 0; at < entries.size(); at = entries.find("\r\n", at) + 2) {
      names.push_back(entries.substr(at, entries.find(' ', at) - at));
    }
    EXPECT_EQ(names, c.names) << c.tail;
  }
}

TEST_F(DirCommandTest, FailuresAreDosMessages) {
  struct Case {
    const char* tail;
    const char* ending;
  } cases[] = {
      {" \\QUEUE\\*.TXT", " Directory of  C:\\QUEUE\r\n\r\nFile not found\r\n"},
      {" \\NOWHERE\\*.*", " is HARDDISK\r\nPath not found\r\n"},
      {" Q:", "Invalid drive specification\r\n"},
      {" B:", " Volume in drive B has no label\r\n Directory of  B:\\\r\n\r\nFile not found\r\n"},
      {" /X", "Invalid switch - /X\r\n"},
  };
  for (const Case& c : cases) EXPECT_TRUE(Run("DIR", c.tail).ends_with(c.ending)) << c.tail;

  state_.drives.Mount(kA, std::nullopt);
  EXPECT_EQ(Run("DIR", " A:"), "Not ready error reading drive A\r\n");
}

TEST_F(DirCommandTest, WideListingAndPausesBetweenScreens) {
  std::string wide = Run("DIR", " \\QUEUE/W");
  // Five entries fill a row: four columns of 16 characters and a last one of 12.
  EXPECT_NE(wide.find(".               ..              JOBQ     BAT    KIPA     EXE    "
                      "OLD         \r\nREADME      \r\n"),
            std::string::npos)
      << wide;

  for (int i = 0; i < 30; ++i) MakeFile(kB, "F" + std::to_string(i) + ".TXT");
  console_.keys = " ";
  std::string paged = Run("DIR", " B: /P");
  EXPECT_EQ(console_.keys, "");
  std::size_t pause = paged.find("Strike a key when ready . . . \r\n");
  ASSERT_NE(pause, std::string::npos);
  // Four line feeds belong to the header and 23 to entries; the other 7 files fit on the next
  // screen, so the one key is enough.
  EXPECT_EQ(std::count(paged.begin(), paged.begin() + static_cast<long>(pause), '\n'), 4 + 23);
  EXPECT_NE(paged.find("       30 File(s)"), std::string::npos);
}

}  // namespace
}  // namespace testing_machine

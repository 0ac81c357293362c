#include "terminal/dos_screen_emulator.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace pc {
namespace {

std::vector<Cell> PageCells(const VideoMemory& video, int page) {
  std::vector<Cell> cells;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column)
      cells.push_back(video.Read(page, row, column));
  }
  return cells;
}

// Every test runs on a cold-started PC whose pages 1..3 hold a pattern that must survive.
class DosScreenEmulatorTest : public ::testing::Test {
 protected:
  DosScreenEmulatorTest() {
    video.ColdStart();
    for (int page = 1; page < kPages; ++page) video.Fill(page, 0, 0, kRows * kColumns, kPattern);
  }
  void TearDown() override {
    for (int page = 1; page < kPages; ++page) {
      EXPECT_EQ(PageCells(video, page), std::vector<Cell>(kRows * kColumns, kPattern))
          << "page " << page;
    }
  }

  // The characters of a row of page 0, without the blanks at its end.
  std::string Row(int row) const {
    std::string text;
    for (int column = 0; column < kColumns; ++column) {
      text += static_cast<char>(video.Read(0, row, column).character);
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  void ExpectCursor(int row, int column) const {
    EXPECT_EQ(video.CursorRow(0), row);
    EXPECT_EQ(video.CursorColumn(0), column);
  }

  static constexpr Cell kPattern{'#', 0x5A};
  std::vector<std::uint8_t> storage = std::vector<std::uint8_t>(VideoMemory::kFileSize);
  VideoMemory video{storage};
};

TEST_F(DosScreenEmulatorTest, TextWrapsAtColumn80) {
  DosScreenEmulator screen(video);
  screen.Feed(std::string(80, 'a'));
  ExpectCursor(0, 79);  // the wrap waits for the next character, as on a terminal
  screen.Feed("bc");
  EXPECT_EQ(Row(0), std::string(80, 'a'));
  EXPECT_EQ(Row(1), "bc");
  ExpectCursor(1, 2);
}

TEST_F(DosScreenEmulatorTest, LineFeedOnTheLastRowScrollsPage0Up) {
  DosScreenEmulator screen(video);
  for (int line = 1; line <= 26; ++line) screen.Feed("line " + std::to_string(line) + "\r\n");
  EXPECT_EQ(Row(0), "line 3");
  EXPECT_EQ(Row(23), "line 26");
  EXPECT_EQ(Row(24), "");
  ExpectCursor(24, 0);

  // Within a scroll region only its rows move.
  screen.Feed("\x1b[2;4r\x1b[4;1H\n");
  EXPECT_EQ(Row(0), "line 3");
  EXPECT_EQ(Row(1), "line 5");
  EXPECT_EQ(Row(3), "");
  EXPECT_EQ(Row(2), "line 6");
  EXPECT_EQ(Row(4), "line 7");
}

TEST_F(DosScreenEmulatorTest, ThePenBecomesThePcAttribute) {
  struct Case {
    const char* sequence;
    std::uint8_t attribute;
  };
  const Case cases[] = {
      {"", 0x07},                       // default: light grey on black
      {"\x1b[31m", 0x04},               // ANSI red is the PC's 4
      {"\x1b[34m", 0x01},               // ANSI blue is the PC's 1
      {"\x1b[33;44m", 0x16},            // brown on blue
      {"\x1b[96m", 0x0B},               // bright cyan
      {"\x1b[1;32m", 0x0A},             // bold is the bright text colour
      {"\x1b[1m", 0x0F},                // bold on the default colour
      {"\x1b[7m", 0x70},                // reverse
      {"\x1b[31;47;7m", 0x47},          // reverse swaps the two colours
      {"\x1b[5;36m", 0x83},             // blink is bit 7
      {"\x1b[101m", 0x47},              // a bright background shows as its dark form
      {"\x1b[38;5;196m", 0x04},         // 256 colours: the nearest of the 16
      {"\x1b[38;5;12m", 0x09},          // the first 16 of the 256 are the ANSI colours
      {"\x1b[48;5;21m", 0x17},          // pure blue background
      {"\x1b[38;2;255;255;90m", 0x0E},  // RGB: yellow
      {"\x1b[38;2;128;128;128m", 0x07},
      {"\x1b[31;42m\x1b[39;49m", 0x07},  // back to the defaults
      {"\x1b[1;5;7;31m\x1b[0m", 0x07},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.sequence)));
    DosScreenEmulator screen(video);
    screen.Feed(std::string(c.sequence) + "X");
    EXPECT_EQ(video.Read(0, 0, 0), (Cell{'X', c.attribute}));
    video.SetCursor(0, 0, 0);
  }
}

TEST_F(DosScreenEmulatorTest, ErasedCellsAreBlanksInThePensAttribute) {
  DosScreenEmulator screen(video);
  screen.Feed("text\x1b[44m\x1b[2J");
  EXPECT_EQ(PageCells(video, 0), std::vector<Cell>(kRows * kColumns, Cell{' ', 0x17}));

  screen.Feed("\x1b[1;1Habc\x1b[41m\x1b[1;2H\x1b[K");
  EXPECT_EQ(video.Read(0, 0, 0), (Cell{'a', 0x17}));
  EXPECT_EQ(video.Read(0, 0, 1), (Cell{' ', 0x47}));
  EXPECT_EQ(video.Read(0, 0, 79), (Cell{' ', 0x47}));
  EXPECT_EQ(video.Read(0, 1, 0), (Cell{' ', 0x17}));

  screen.Feed("\x1b[25;1H\x1b[42m\n");  // the row that scrolls in
  EXPECT_EQ(video.Read(0, 24, 40), (Cell{' ', 0x27}));
}

TEST_F(DosScreenEmulatorTest, InsertingAndDeletingMovesTheCells) {
  DosScreenEmulator screen(video);
  screen.Feed("one\r\ntwo\r\nthree");
  screen.Feed("\x1b[2;1H\x1b[L");  // insert a line
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Row(2), "two");
  EXPECT_EQ(Row(3), "three");
  screen.Feed("\x1b[1;1H\x1b[2@");  // insert characters
  EXPECT_EQ(Row(0), "  one");
  screen.Feed("\x1b[3P");  // delete characters
  EXPECT_EQ(Row(0), "ne");
  screen.Feed("\x1b[2M");  // delete lines
  EXPECT_EQ(Row(0), "two");
  EXPECT_EQ(Row(1), "three");
  EXPECT_EQ(Row(2), "");
}

TEST_F(DosScreenEmulatorTest, CharactersBecomeCodePage437) {
  struct Case {
    const char* text;
    std::vector<std::uint8_t> cells;
  };
  const Case cases[] = {
      {"caf\u00e9", {'c', 'a', 'f', 0x82}},
      {"\u250c\u2500\u2510", {0xDA, 0xC4, 0xBF}},
      {"\u263a\u00a0", {0x01, 0xFF}},
      {"\u20ac!", {'?', '!'}},                        // not in code page 437
      {"\u65e5\u672cx", {'?', '?', '?', '?', 'x'}},   // wide characters keep their two cells
      {"e\u0301x", {'e', 'x'}},                       // a combining mark stays with its letter
      {"\x1b(0lqk\x1b(Bq", {0xDA, 0xC4, 0xBF, 'q'}},  // the line-drawing character set
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    video.Fill(0, 0, 0, kColumns, Cell{});
    video.SetCursor(0, 0, 0);
    DosScreenEmulator screen(video);
    screen.Feed(c.text);
    for (std::size_t column = 0; column < c.cells.size(); ++column) {
      EXPECT_EQ(video.Read(0, 0, static_cast<int>(column)).character, c.cells[column]) << column;
    }
    ExpectCursor(0, static_cast<int>(c.cells.size()));
  }
}

TEST_F(DosScreenEmulatorTest, AWideCharacterAtTheLastColumnGoesOnTheNextRow) {
  DosScreenEmulator screen(video);
  screen.Feed("\x1b[1;80H\u65e5x");
  EXPECT_EQ(video.Read(0, 0, 79).character, ' ');
  EXPECT_EQ(Row(1), "??x");
}

TEST_F(DosScreenEmulatorTest, TheCursorOfPage0FollowsAndHides) {
  DosScreenEmulator screen(video);
  screen.Feed("\x1b[5;10H");
  ExpectCursor(4, 9);
  screen.Feed("ab\bc\t");
  EXPECT_EQ(Row(4), "         ac");
  ExpectCursor(4, 16);
  screen.Feed("\x1b[?25l");
  EXPECT_GE(video.Cursor(0).startLine, 8);
  screen.Feed("\x1b[?25h");
  EXPECT_EQ(video.Cursor(0).startLine, 6);
  EXPECT_EQ(video.Cursor(0).endLine, 7);

  // A visible shape the shell chose stays while the cursor stays visible.
  video.SetCursorShape(0, {0, 7});
  screen.Feed("\x1b[?25h");
  EXPECT_EQ(video.Cursor(0).startLine, 0);
}

TEST_F(DosScreenEmulatorTest, StartsOnPage0AsItStandsAndAnswersNothing) {
  video.Write(0, 2, 0, {'S', 0x1E});
  video.SetCursor(0, 3, 4);
  std::vector<Cell> before = PageCells(video, 0);
  DosScreenEmulator screen(video);
  screen.Feed("\x1b[6n\x1b[c\x1b[5n\a");  // queries and the bell change nothing
  EXPECT_EQ(PageCells(video, 0), before);
  screen.Feed("X");
  EXPECT_EQ(video.Read(0, 3, 4), (Cell{'X', 0x07}));
  EXPECT_EQ(video.Read(0, 2, 0), (Cell{'S', 0x1E}));
}

TEST_F(DosScreenEmulatorTest, TheAlternateScreenLeavesPage0Alone) {
  struct Case {
    const char* enter;
    const char* leave;
    int rowAfter, columnAfter;  // 1049 restores the cursor; the others leave it where it went
  };
  const Case cases[] = {
      {"\x1b[?1049h", "\x1b[?1049l", 0, 6},
      {"\x1b[?1047h", "\x1b[?1047l", 9, 15},
      {"\x1b[?47h", "\x1b[?47l", 9, 15},
      {"\x1b"
       "7\x1b[?47h",
       "\x1b[?47l\x1b"
       "8",
       0, 6},  // an older terminal's smcup and rmcup
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.enter)));
    video.Fill(0, 0, 0, kRows * kColumns, Cell{});
    video.SetCursor(0, 0, 0);
    DosScreenEmulator screen(video);
    screen.Feed("before");
    std::vector<Cell> before = PageCells(video, 0);
    std::uint64_t version = video.PageVersion(0);

    screen.Feed(c.enter);
    screen.Feed("\x1b[44m\x1b[2J\x1b[10;10Heditor\x1b[?25l\r\n\x1b[25;1H\n\n\x1b[L\x1b[10;16H");
    EXPECT_EQ(video.PageVersion(0), version);
    ExpectCursor(0, 6);
    EXPECT_EQ(video.Cursor(0).startLine, 6);

    screen.Feed(std::string("\x1b[?25h\x1b[0m") + c.leave);
    EXPECT_EQ(PageCells(video, 0), before);
    ExpectCursor(c.rowAfter, c.columnAfter);
    screen.Feed("after");
    EXPECT_EQ(video.Read(0, c.rowAfter, c.columnAfter), (Cell{'a', 0x07}));
  }
}

TEST_F(DosScreenEmulatorTest, AnySplitOfTheBytesGivesTheSameScreen) {
  const std::string stream =
      "C:\\>dir\r\n\x1b[1;33mVolume\x1b[0m in drive C \u2502 caf\u00e9\r\n"
      "\x1b[?47hhidden\x1b[?47l\x1b[12;40H\x1b[44mX\x1b[K\x1b[?25l\x1b[38;5;46m\u2500\u65e5\r\n"
      "\xc2\x93quoted\xc2\x94\x1b[0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;1;31m!";
  std::vector<std::uint8_t> otherStorage(VideoMemory::kFileSize);
  VideoMemory whole(otherStorage);
  whole.ColdStart();
  DosScreenEmulator(whole).Feed(stream);

  DosScreenEmulator screen(video);
  for (char byte : stream) screen.Feed(std::string_view(&byte, 1));
  EXPECT_EQ(PageCells(video, 0), PageCells(whole, 0));
  EXPECT_EQ(Row(11).substr(39), "X\xC4??");
  EXPECT_EQ(Row(12), "quoted!");
  ExpectCursor(whole.CursorRow(0), whole.CursorColumn(0));
  EXPECT_EQ(video.Cursor(0).startLine, whole.Cursor(0).startLine);
  EXPECT_EQ(Row(2), "");  // nothing of the alternate screen
}

TEST_F(DosScreenEmulatorTest, TakesTheCursorThatThePage0WriterLeft) {
  DosScreenEmulator screen(video);
  screen.Feed("\x1b[31m" + std::string(80, 'j'));  // red, with a wrap pending at column 80
  video.Fill(0, 10, 0, 5, {'>', 0x1F});
  video.SetCursor(0, 10, 5);
  screen.TakeCursorFromVideo();
  screen.Feed("ok");
  EXPECT_EQ(Row(10), ">>>>>ok");
  EXPECT_EQ(video.Read(0, 10, 5), (Cell{'o', 0x07}));
  ExpectCursor(10, 7);
  EXPECT_EQ(Row(1), "");

  // Also when a job's output stopped inside a character, a sequence or a title.
  for (const char* unfinished : {"ab\xe2\x94", "\x1b[3", "\x1b]0;title", "\x1b[?4"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(unfinished)));
    screen.Feed(unfinished);
    video.Fill(0, 12, 0, kColumns, Cell{});
    video.SetCursor(0, 12, 0);
    screen.TakeCursorFromVideo();
    screen.Feed("7h");
    EXPECT_EQ(Row(12), "7h");
    EXPECT_EQ(video.Read(0, 12, 0), (Cell{'7', 0x07}));
  }

  // And when a job left the alternate screen on.
  screen.Feed("\x1b[?1049h\x1b[3;3H");
  video.SetCursor(0, 20, 0);
  screen.TakeCursorFromVideo();
  screen.Feed("shell");
  EXPECT_EQ(Row(20), "shell");
}

// Lines of output as a job writes them, 3000 of 80 bytes or so.
std::string JobLines(const std::function<std::string(int)>& line) {
  std::string lines;
  for (int n = 0; n < 3000; ++n) lines += line(n) + "\r\n";
  return lines;
}

// A long run of lines is interpreted only where it stays in view: the screen is the same as
// when every byte is interpreted (one at a time, which leaves nothing out), whatever came before
// the lines and in whatever pieces they come (a pseudo-terminal hands over 4 KB at a time).
TEST_F(DosScreenEmulatorTest, LinesThatScrollOffUnseenLeaveTheSameScreen) {
  const std::string plain = JobLines([](int n) {
    return "line " + std::to_string(n) + (n % 7 == 0 ? "\ttabbed\bX" : "") +
           std::string(static_cast<std::size_t>(n % 97), 'w');
  });
  const std::string coloured = JobLines([](int n) {
    return "copied FILE" + std::to_string(n) + ".DAT  " +
           (n % 4 == 0 ? "\x1b[1;31mFAILED\x1b[0m" : "\x1b[32mok\x1b[0m") + "  12,345 bytes";
  });
  const std::string penLeftSet = JobLines([](int n) {
    return "\x1b[3" + std::to_string(n % 8) + (n % 5 == 0 ? ";1" : "") + "mtext " +
           std::to_string(n);
  });
  const std::string grepped = JobLines([](int n) {
    return "file.txt:" + std::to_string(n) + ":a \x1b[01;31m\x1b[Kmatch\x1b[m\x1b[K in the line";
  });
  const std::string unicode = JobLines([](int n) {
    return "line " + std::to_string(n) + (n % 9 == 0 ? " caf\u00e9 \u2502" : " plain");
  });
  std::string fullScreen;
  for (int row = 1; row <= kRows; ++row) {
    fullScreen += "\x1b[" + std::to_string(row) + ";1H" + std::string(kColumns, 'Z');
  }
  const std::string more = JobLines([](int n) { return "more " + std::to_string(n); });
  struct Case {
    const char* what;
    std::string stream;
  };
  const Case cases[] = {
      {"plain lines on the screen as it stands", plain + "end"},
      {"coloured, cursor half-way", "\x1b[44;33m\x1b[12;30Hmid" + plain + "end"},
      {"a full screen, the cursor moved up", fullScreen + "\x1b[5;1H" + plain + "end"},
      {"a scroll region", "\x1b[5;10r\x1b[20;1H" + plain + "end"},
      {"a region set and reset", "\x1b[5;10r\x1b[r\x1b[3;1H" + plain + "end"},
      {"a region set in a sequence split at a piece's end",
       std::string(4090, ' ') + "\x1b[5;1" + "0r\r\n" + plain + "end"},
      {"a region set in a long sequence split at a piece's end",
       std::string(4056, ' ') + "\x1b[" + std::string(60, '0') + "5;10r\r\n" + plain + "end"},
      {"coloured words in the lines", coloured + "end"},
      {"the pen left set by the lines", penLeftSet + "end"},
      {"colours and erasing of grep", grepped + "end"},
      {"characters beyond ASCII now and then", unicode + "end"},
      // What the first line leaves unfinished is finished by what comes after it.
      {"a sequence that goes on over the line end", "\x1b[7\r\nx\r\n" + more + "end"},
      {"a character that goes on over the line end",
       "ab\xe2\x94\r\ncaf\u00e9\r\n" + plain + "\u00e9nd"},
      {"a single shift waiting for its character", "\x1b*0\x1bN\r\n" + plain + "end"},
      {"a repeat after empty lines",
       plain + "last!\r\n" + JobLines([](int) { return ""; }) + "\x1b[5b"},
      {"a double-width line below the cursor", "\x1b[20;1H\x1b#6\x1b[10;1H" + plain + "end"},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> otherStorage(VideoMemory::kFileSize);
    VideoMemory byteByByte(otherStorage);
    byteByByte.ColdStart();
    {
      DosScreenEmulator screen(byteByByte);
      for (char byte : c.stream) screen.Feed(std::string_view(&byte, 1));
    }
    for (std::size_t piece : {std::size_t{4096}, std::size_t{65536}}) {
      SCOPED_TRACE(std::string(c.what) + ", in pieces of " + std::to_string(piece));
      video.Fill(0, 0, 0, kRows * kColumns, Cell{});
      video.SetCursor(0, 0, 0);
      DosScreenEmulator screen(video);
      for (std::size_t at = 0; at < c.stream.size(); at += piece) {
        screen.Feed(std::string_view(c.stream).substr(at, piece));
      }
      EXPECT_EQ(PageCells(video, 0), PageCells(byteByByte, 0));
      ExpectCursor(byteByByte.CursorRow(0), byteByByte.CursorColumn(0));
    }
  }
}

// The lines that scroll off unseen are left out also in the pieces of 4 KB that a job's
// pseudo-terminal hands over, plain or coloured: far fewer cells are written than when every
// byte is interpreted.
TEST_F(DosScreenEmulatorTest, LinesThatScrollOffUnseenAreNotWritten) {
  struct Case {
    const char* what;
    std::string stream;
  };
  const Case cases[] = {
      {"plain", JobLines([](int n) { return "line " + std::to_string(n) + std::string(72, 'w'); })},
      {"coloured", JobLines([](int n) {
         return "line " + std::to_string(n) + " \x1b[32mok\x1b[0m" + std::string(60, 'w');
       })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> otherStorage(VideoMemory::kFileSize);
    VideoMemory byteByByte(otherStorage);
    {
      DosScreenEmulator screen(byteByByte);
      for (char byte : c.stream) screen.Feed(std::string_view(&byte, 1));
    }
    video.Fill(0, 0, 0, kRows * kColumns, Cell{});
    video.SetCursor(0, 0, 0);
    std::uint64_t writesBefore = video.CellWrites();
    DosScreenEmulator screen(video);
    for (std::size_t at = 0; at < c.stream.size(); at += 4095) {
      screen.Feed(std::string_view(c.stream).substr(at, 4095));
    }
    EXPECT_EQ(PageCells(video, 0), PageCells(byteByByte, 0));
    EXPECT_LT(video.CellWrites() - writesBefore, byteByByte.CellWrites() * 6 / 10);
  }
}

// Output that libvterm 0.1.4 cannot take as it comes: a C1 control in UTF-8 took its cursor off
// the screen, 17 parameters ran past its array, a repeat of a character of no width never ended,
// a long title or line in one piece ran past its stack, a status request it did not know read a
// number as text (found by the fuzzer).
TEST_F(DosScreenEmulatorTest, OutputTheEmulatorCannotTakeAsItComesLeavesAWorkingScreen) {
  struct Case {
    const char* what;
    std::string bytes;
    int row, column;  // where the X at the end goes
    std::uint8_t attribute = 0x07;
  };
  const Case cases[] = {
      {"C1 controls in UTF-8 at the start of a line", "\r\n\xc2\x93quoted\xc2\x94 X", 1, 7},
      {"a C1 control before a tab stop is set", "\xc2\x88\x1bH\tX", 0, 8},
      {"17 parameters, the 17th red", "\x1b[0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;1;31mX", 0, 0, 0x0F},
      {"a run of sub-parameters", "\x1b[" + std::string(40, ':') + "mX", 0, 0},
      {"a count past the range of a number", "\x1b[5;5H\x1b[4294967297BX", 24, 4},
      {"a long title", "\x1b]0;" + std::string(16 << 20, 't') + "\aX", 0, 0},
      {"a status request it does not know", "\x1bP$q+\x1b\\X", 0, 0},
      {"a long line", std::string(4 << 20, 'a') + "\rX", 24, 0},
      {"a repeat of nothing", "\x1b[5bX", 0, 0},
      {"a repeat of a character of no width", "\u200b\x1b[5bX", 0, 0},
      {"a repeat of a letter", "ab\x1b[3bX", 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    video.Fill(0, 0, 0, kRows * kColumns, Cell{});
    video.SetCursor(0, 0, 0);
    DosScreenEmulator screen(video);
    screen.Feed(c.bytes);
    EXPECT_EQ(video.Read(0, c.row, c.column), (Cell{'X', c.attribute}));
    ExpectCursor(c.row, std::min(c.column + 1, kColumns - 1));
  }
  EXPECT_EQ(Row(0), "abbbbX");
}

// Bytes of every kind, split anywhere: after every piece the cursor is on the screen, and
// nothing but page 0 and its cursor has changed.
TEST_F(DosScreenEmulatorTest, PseudoRandomOutputKeepsTheCursorAndEveryCellOnTheScreen) {
  // Bits of sequences and characters, the reset (ESC c) and the alignment test (ESC # 8).
  const std::vector<std::string> tokens = {
      "\x1b", "\x1b[",  "\x1b]",  "\x1bP",  "\x1b[?", "[",    ";",    ":",  "0",
      "7",    "99999",  "\xc2",   "\x80",   "\x9b",   "\xa0", "A",    "b",  "H",
      "J",    "m",      "r",      "s",      "\a",     "\x18", "\r\n", "\t", "\b",
      "x",    "\u65e5", "\u0301", "\u200b", "\x1b#8", "\033c"};
  const std::vector<std::uint8_t> state(storage.begin() + VideoMemory::kStateOffset, storage.end());
  std::mt19937 random(1987);
  DosScreenEmulator screen(video);
  for (int feed = 0; feed < 3000; ++feed) {
    std::string bytes;
    for (int n = static_cast<int>(random() % 48); n > 0; --n) {
      if (random() % 4 == 0) {
        bytes += static_cast<char>(random());
      } else {
        bytes += tokens[random() % tokens.size()];
      }
    }
    SCOPED_TRACE(testing::PrintToString(bytes));
    screen.Feed(bytes);
    if (random() % 50 == 0) screen.TakeCursorFromVideo();
    // The cursor as stored, not as read (which keeps it on the screen).
    ASSERT_LT(storage[VideoMemory::kStateOffset + 8], kRows);
    ASSERT_LT(storage[VideoMemory::kStateOffset + 9], kColumns);
    for (std::size_t at = 0; at < state.size(); ++at) {
      bool cursorOfPage0 = at >= 8 && at < 12;
      if (!cursorOfPage0) {
        ASSERT_EQ(storage[VideoMemory::kStateOffset + at], state[at]) << at;
      }
    }
  }
}

}  // namespace
}  // namespace pc

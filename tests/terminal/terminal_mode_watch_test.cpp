#include "terminal/terminal_mode_watch.hpp"

#include <gtest/gtest.h>

#include <string>

namespace pc {
namespace {

// Each restore begins by ending whatever sequence or string the output was left inside.
const std::string kEnd = "\x1b\\";

TEST(TerminalModeWatchTest, PutsBackWhatTheProgramLeftSetHoweverItsOutputWasSplit) {
  const std::string kTitleBack = "\x1b[23;0t\x1b[22;0t";
  struct Case {
    std::string output;
    std::string restore;  // after kEnd
  };
  const Case cases[] = {
      {"plain text\r\n\x1b[1;31mred\x1b[0m\x1b[2J", ""},
      {"\x1b[?1000h\x1b[?1006h", "\x1b[?1000l\x1b[?1006l"},
      {"\x1b[?1002h\x1b[?1004;2004h", "\x1b[?1002l\x1b[?1004l\x1b[?2004l"},
      {"\x1b[?1000h set and reset \x1b[?1000l", ""},
      {"\x1b[?25l", "\x1b[?25h"},
      {"\x1b[?25l\x1b[?25h", ""},
      {"\x1b[?1049h\x1b[?1h\x1b=", "\x1b[?1049l\x1b[?1l\x1b>"},
      {"\x1b[?47h", "\x1b[?47l"},
      {"\x1b]0;PWNED\x07", kTitleBack},
      {"\x1b]2;a title\x1b\\", kTitleBack},
      {"\x1b]8;;https://example.org\x07link\x1b]8;;\x07", ""},  // a hyperlink is no title
      {"\x1b[1000h\x1b[?1000$p", ""},  // a mode of ANSI's and a query set nothing
      {"\x1b\x1b[?9h", "\x1b[?9l"},
      // What a string holds sets nothing; one left open still sets its title.
      {"\x1bP\x1b[?1000h\x1b\\", ""},
      {"\x1b]0;PWNED", kTitleBack},
      {"\x1b[1;2\x18\x1b[?1000h", "\x1b[?1000l"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    TerminalModeWatch whole;
    whole.See(c.output);
    EXPECT_EQ(whole.RestoreSequence(), kEnd + c.restore);
    EXPECT_EQ(whole.RestoreSequence(), kEnd);  // put back once
    TerminalModeWatch bytes;
    for (char byte : c.output) bytes.See(std::string_view(&byte, 1));
    EXPECT_EQ(bytes.RestoreSequence(), kEnd + c.restore);
  }
}

TEST(TerminalModeWatchTest, AParameterListTooLongForItsTableSetsWhatItKept) {
  std::string many = "\x1b[?1000";
  for (int i = 0; i < 40; ++i) many += ";7";
  TerminalModeWatch watch;
  watch.See(many + ";1006h");
  EXPECT_EQ(watch.RestoreSequence(), kEnd + "\x1b[?1000l");
}

}  // namespace
}  // namespace pc

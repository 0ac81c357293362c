/*
 * Checks how a typed line splits into a command name and its tail, with a predicate telling which
 * words are commands, and when those two parts ask for a change of drive.
 */
#include "command/command_line.hpp"

#include <gtest/gtest.h>

#include "command/command_words.hpp"

namespace {

// For a word accepted here a dot or backslash ends the name, so "CD.." gives "CD" and ".."; other
// names keep theirs, as in "CDROM.EXE".
bool CdOrEcho(std::string_view name) {
  return command::SameWord(name, "CD") || command::SameWord(name, "ECHO");
}

TEST(CommandLineTest, TheNameEndsWhereDosEndsIt) {
  struct Case {
    const char* line;
    const char* name;
    const char* tail;
  } cases[] = {
      {"  DIR A:", "DIR", " A:"},
      {"DIR/W", "DIR", "/W"},
      {"cd\\", "cd", "\\"},
      {"CD..", "CD", ".."},
      {"ECHO.", "ECHO", "."},
      {"ECHO.TXT", "ECHO", ".TXT"},
      {"C:KIPA 2,C:,,\\DARO\\,DARO.EXE", "C:KIPA", " 2,C:,,\\DARO\\,DARO.EXE"},
      {"\\UTIL\\PACK.EXE /R", "\\UTIL\\PACK.EXE", " /R"},
      {"CDROM.EXE", "CDROM.EXE", ""},  // not CD: the word goes on past the command's name
      {"A:\\CD\\X.EXE", "A:\\CD\\X.EXE", ""},
      {"ECHO hi>OUT", "ECHO", " hi>OUT"},
      {"/X", "/X", ""},
      {"   ", "", ""},
  };
  for (const Case& c : cases) {
    command::CommandParts parts = command::SplitCommand(c.line, CdOrEcho);
    EXPECT_EQ(parts.name, c.name) << c.line;
    EXPECT_EQ(parts.tail, c.tail) << c.line;
  }
}

TEST(CommandLineTest, OnlyALetterAndColonAloneChangeTheDrive) {
  auto change = [](const char* line) {
    return command::DriveChange(command::SplitCommand(line, CdOrEcho));
  };
  // Drives count from 1 for A; blanks after the colon do not matter, other text does.
  EXPECT_EQ(change("a:"), 1);
  EXPECT_EQ(change(" B:  "), 2);
  EXPECT_EQ(change("C:KIPA"), std::nullopt);
  EXPECT_EQ(change("A: X"), std::nullopt);
  EXPECT_EQ(change("1:"), std::nullopt);
}

}  // namespace

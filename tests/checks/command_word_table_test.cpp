/*
 * Checks that a command word gives its position in the table, counted from 1, and that other texts
 * give 0.
 */
#include "checks/command_word_table.hpp"

#include <gtest/gtest.h>

namespace {

TEST(CommandWordTableTest, EachGroupStartsAndEndsAtItsPosition) {
  struct Case {
    const char* word;
    int position;
  } cases[] = {
      {"KIPA", 1},    {"VERIFY", 9}, {"FOR", 10},     {"VOL", 32},    {"EXE2BIN", 33}, {"SORT", 36},
      {"CHKDSK", 37}, {"TREE", 53},  {"COMMAND", 54}, {"BASICA", 55}, {"BASIC", 56},
  };
  for (const Case& c : cases) EXPECT_EQ(checks::FindCommandWord(c.word), c.position) << c.word;
}

TEST(CommandWordTableTest, OnlyAnExactWordIsFound) {
  // Small letters, a trailing blank, and a letter missing or added each spoil the match.
  for (const char* name : {"cls", "Cls", "CLS ", "BASI", "BASICAL", "", "REN.COM"}) {
    EXPECT_EQ(checks::FindCommandWord(name), 0) << name;
  }
}

}  // namespace

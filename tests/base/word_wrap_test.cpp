/*
 * Compares wrapped texts with expected ones, for breaks at blanks, words longer than the width,
 * blanks at the end and both kinds of line end.
 */
#include "base/word_wrap.hpp"

#include <gtest/gtest.h>

namespace {

TEST(WordWrapTest, LongLinesBreakAtTheLastBlankBeforeTheEdge) {
  struct Case {
    const char* text;
    std::size_t width;
    const char* wrapped;
  } cases[] = {
      {"short line", 10, "short line"},
      {"one two three", 7, "one two\nthree"},
      {"one two three", 8, "one two\nthree"},
      {"first line here\nsecond", 10, "first line\nhere\nsecond"},
      {"a verylongwordindeed b", 5, "a\nverylongwordindeed\nb"},
      {"type it here: ", 13, "type it\nhere: "},  // the prompt keeps its blank
      {"abc def   ", 7, "abc\ndef   "},           // the blanks at the end go with the last word
      {"", 5, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pc::WrapAtWords(c.text, c.width), c.wrapped) << c.text;
  }
}

// The third argument is the line end to use, so the new break after "two" gets it as well.
TEST(WordWrapTest, LinesEndedByCarriageReturnAndLineFeedKeepThatEnd) {
  EXPECT_EQ(pc::WrapAtWords("one two three\r\nfour\r\n", 8, "\r\n"),
            "one two\r\nthree\r\nfour\r\n");
}

}  // namespace

/*
 * Runs GuardedMain over a normal return, a standard exception and a thrown int, and compares the
 * exit status and the text on standard error with the expected ones.
 */
#include "base/guarded_main.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace pc {
namespace {

struct Escape {
  const char* what;
  std::function<int()> run;
  int status;
  std::string line;
};

TEST(GuardedMain, WhateverEscapesGivesTheFailureStatusAndOneLine) {
  const Escape escapes[] = {
      {"a status", [] { return 3; }, 3, ""},
      {"a standard exception", []() -> int { throw std::runtime_error("no machine home"); }, 7,
       "prog: no machine home\n"},
      {"anything else", []() -> int { throw 42; }, 7,
       "prog: stopped by an unexpected internal failure\n"},
  };
  for (const Escape& escape : escapes) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(GuardedMain("prog", 7, escape.run), escape.status) << escape.what;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), escape.line) << escape.what;
  }
}

}  // namespace
}  // namespace pc

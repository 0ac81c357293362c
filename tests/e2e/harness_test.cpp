// The harness itself, on a program every machine has.
#include <gtest/gtest.h>

#include "e2e/pty_terminal.hpp"

namespace e2e {
namespace {

TEST(PtyTerminal, ReadsWhatAProgramWritesAndItsExitStatus) {
  PtyTerminal terminal;
  terminal.Start({"/bin/sh", "-c", "printf 'hello\\033[31mred'; exit 3"}, {});
  ASSERT_EQ(terminal.WaitForExit(), 3);
  EXPECT_EQ(terminal.Row(1).substr(0, 8), "hellored");
  EXPECT_EQ(terminal.Cell(1, 6).foreground, 1);
}

}  // namespace
}  // namespace e2e

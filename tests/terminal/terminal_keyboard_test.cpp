/*
 * Runs TerminalKeyboard on one end of a socket pair while the test writes bytes into the other, so
 * no real terminal is needed. ReadKey is checked for the keys it returns and for how long it
 * blocks: the lower limits on time are tight, the upper ones loose enough for a busy machine.
 * Other tests cover the wake descriptor, the end of input and the lock states.
 */
#include "terminal/terminal_keyboard.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string_view>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

// The terminal's side is one end of a socket pair; the test types into the other.
class TerminalKeyboardTest : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running without its sockets.
  void SetUp() override { ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds_), 0); }
  void TearDown() override {
    for (int fd : fds_) {
      if (fd >= 0) ::close(fd);
    }
  }
  void Type(std::string_view bytes) {
    ASSERT_EQ(::write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void HangUp() {
    ::close(fds_[1]);
    // Marks the descriptor as closed, so TearDown does not close a number that may by then belong
    // to something else.
    fds_[1] = -1;
  }
  int TerminalFd() const { return fds_[0]; }

 private:
  int fds_[2] = {-1, -1};
};

TEST_F(TerminalKeyboardTest, TypedKeyArrives) {
  pc::TerminalKeyboard keyboard(TerminalFd());
  EXPECT_FALSE(keyboard.KeyWaiting());
  // Two keys in one write: the second ReadKey has to find its key although nothing new arrives.
  Type("a\x1b[1;2P");
  // KeyWaiting does not use the key up; the ReadKey after it still returns 'a'.
  EXPECT_TRUE(keyboard.KeyWaiting());
  EXPECT_EQ(keyboard.ReadKey(1s), (pc::KeyPress{'a', 30}));
  EXPECT_EQ(keyboard.ReadKey(1s), (pc::KeyPress{0, 84}));
  Type("b");
  EXPECT_EQ(keyboard.ReadKey(0ms), (pc::KeyPress{'b', 48})) << "a timeout of 0 still reads";
}

TEST_F(TerminalKeyboardTest, TimeoutReturnsNothingAfterAboutTheTimeAsked) {
  pc::TerminalKeyboard keyboard(TerminalFd());
  auto start = Steady::now();
  EXPECT_EQ(keyboard.ReadKey(150ms), std::nullopt);
  auto waited = Steady::now() - start;
  EXPECT_GE(waited, 150ms);
  EXPECT_LT(waited, 600ms);
}

TEST_F(TerminalKeyboardTest, LoneEscapeArrivesAfterTheShortWait) {
  pc::TerminalKeyboard keyboard(TerminalFd());
  Type("\x1b");
  auto start = Steady::now();
  // The short Escape wait ends the call, long before the five seconds allowed.
  EXPECT_EQ(keyboard.ReadKey(5s), (pc::KeyPress{27, 1}));
  auto waited = Steady::now() - start;
  EXPECT_GE(waited, pc::kEscapeWait - 5ms);
  EXPECT_LT(waited, 500ms);
}

TEST_F(TerminalKeyboardTest, WakeRunsItsCallbackAndTheWaitGoesOn) {
  int wake[2];
  ASSERT_EQ(::pipe(wake), 0);
  pc::TerminalKeyboard keyboard(TerminalFd());
  int woken = 0;
  // The callback must read the byte, otherwise the pipe stays readable and wakes the wait again at
  // once.
  keyboard.SetWake(wake[0], [&] {
    char byte;
    ASSERT_EQ(::read(wake[0], &byte, 1), 1);
    ++woken;
  });
  // The wake comes at about 50 ms and the key at 100 ms, so ReadKey has to carry on after the
  // callback to return 'k'.
  std::thread waker([&] {
    std::this_thread::sleep_for(50ms);
    ASSERT_EQ(::write(wake[1], "w", 1), 1);
    std::this_thread::sleep_for(50ms);
    Type("k");
  });
  auto start = Steady::now();
  EXPECT_EQ(keyboard.ReadKey(2s), (pc::KeyPress{'k', 37}));
  waker.join();
  EXPECT_EQ(woken, 1);
  EXPECT_LT(Steady::now() - start, 1s);

  // A wake with nothing typed: the timeout still holds for the whole wait.
  ASSERT_EQ(::write(wake[1], "w", 1), 1);
  start = Steady::now();
  // The wake is already in the pipe when the call starts; it neither ends the wait early nor
  // counts as a key.
  EXPECT_EQ(keyboard.ReadKey(100ms), std::nullopt);
  EXPECT_GE(Steady::now() - start, 100ms);
  EXPECT_EQ(woken, 2);
  ::close(wake[0]);
  ::close(wake[1]);
}

TEST_F(TerminalKeyboardTest, EndOfInputIsReported) {
  pc::TerminalKeyboard keyboard(TerminalFd());
  Type("q\x1b");
  // Bytes already sent can still be read after the hang-up, so both keys come before the error.
  HangUp();
  EXPECT_EQ(keyboard.ReadKey(1s), (pc::KeyPress{'q', 16}));
  EXPECT_EQ(keyboard.ReadKey(1s), (pc::KeyPress{27, 1})) << "the last key sent is not lost";
  // nullopt sets no time limit, so without the exception this call would never return.
  EXPECT_THROW(keyboard.ReadKey(std::nullopt), pc::TerminalGone);
  EXPECT_THROW(keyboard.KeyWaiting(), pc::TerminalGone);
}

// Only the character changes, never the scan code. Ctrl+A stays 1 and Alt+X has no character to
// swap.
TEST_F(TerminalKeyboardTest, CapsLockSwapsTheCaseOfLettersOnly) {
  pc::TerminalKeyboard keyboard(TerminalFd());
  keyboard.SetLocks({.capsLock = true});
  Type("aB1\x01\x1bx");
  EXPECT_EQ(keyboard.ReadKey(1s), (pc::KeyPress{'A', 30}));
  EXPECT_EQ(keyboard.ReadKey(1s), (pc::KeyPress{'b', 48}));
  EXPECT_EQ(keyboard.ReadKey(1s), (pc::KeyPress{'1', 2}));
  EXPECT_EQ(keyboard.ReadKey(1s), (pc::KeyPress{1, 30}));
  EXPECT_EQ(keyboard.ReadKey(1s), (pc::KeyPress{0, 45}));
  keyboard.SetLocks({});
  Type("a");
  EXPECT_EQ(keyboard.ReadKey(1s), (pc::KeyPress{'a', 30}));
}

// The key switches the state and is still delivered to the reader.
TEST_F(TerminalKeyboardTest, InsKeySwitchesTheInsertState) {
  pc::TerminalKeyboard keyboard(TerminalFd());
  Type("\x1b[2~");
  EXPECT_EQ(keyboard.ReadKey(1s), (pc::KeyPress{0, 82}));
  EXPECT_TRUE(keyboard.Locks().insert);
}

}  // namespace

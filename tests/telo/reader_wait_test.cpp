/*
 * Tests AwaitReader on a real pseudo-terminal, with the test writing at the keyboard end, and on a
 * pipe, which is no terminal. Together the tests cover a wait ended by a key, one ended by the
 * time limit, and input for which there is no wait.
 */
#include "telo/reader_wait.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <sstream>
#include <thread>

namespace telo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A pseudo-terminal: telo's input at `terminal`, the operator's keyboard at `keyboard`.
class ReaderWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The terminal end can be opened only after grantpt and unlockpt. O_NOCTTY keeps it from
    // becoming the controlling terminal of the test process.
    keyboard = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(keyboard, 0);
    ASSERT_EQ(::grantpt(keyboard), 0);
    ASSERT_EQ(::unlockpt(keyboard), 0);
    terminal = ::open(::ptsname(keyboard), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
  }
  void TearDown() override {
    ::close(terminal);
    ::close(keyboard);
  }
  void Press(const char* keys) { ASSERT_GT(::write(keyboard, keys, strlen(keys)), 0); }
  // Gives typed input up to 5 seconds to become readable at the terminal end.
  bool Waiting() {
    pollfd watched{terminal, POLLIN, 0};
    return ::poll(&watched, 1, 5000) == 1;
  }

  int keyboard = -1, terminal = -1;
  std::ostringstream prompt;
};

TEST_F(ReaderWaitTest, AKeyPressedAfterTheQuestionEndsTheWaitAndTheTerminalIsAsItWas) {
  std::atomic<bool> done = false;
  // Pressed again and again, as the first press may come before the question.
  std::thread operatorAtTheKeyboard([&] {
    while (!done) {
      Press("\x1b[21~");  // F10, whose whole sequence is taken
      std::this_thread::sleep_for(50ms);
    }
  });
  auto start = Clock::now();
  AwaitReader(terminal, prompt, 60s);
  done = true;
  operatorAtTheKeyboard.join();
  // Half the time limit, so passing shows that a key ended the wait and not the clock.
  EXPECT_LT(Clock::now() - start, 30s);
  EXPECT_EQ(prompt.str(), "Press a key to go on (it goes on by itself in 60 seconds).\n");
  termios mode{};
  ASSERT_EQ(::tcgetattr(terminal, &mode), 0);
  // Line input, echo and signal keys are on in a new terminal and must be on again after the wait.
  EXPECT_TRUE(mode.c_lflag & ICANON);
  EXPECT_TRUE(mode.c_lflag & ECHO);
  EXPECT_TRUE(mode.c_lflag & ISIG);
}

TEST_F(ReaderWaitTest, KeysTypedBeforeTheQuestionDoNotAnswerItAndTheTimeLimitDoes) {
  Press("x\r");  // a whole line, so that the terminal has it to read
  // Makes sure the keys have arrived before the question; later ones would count as an answer.
  ASSERT_TRUE(Waiting());
  auto start = Clock::now();
  AwaitReader(terminal, prompt, 300ms);
  EXPECT_GE(Clock::now() - start, 300ms);
  // The prompt rounds 300 ms up to a whole second.
  EXPECT_NE(prompt.str().find("in 1 seconds"), std::string::npos) << prompt.str();
}

TEST(ReaderWait, InputThatIsNoTerminalIsNotWaitedFor) {
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  std::ostringstream prompt;
  // Nothing is ever written to the pipe; the empty prompt shows that no question was asked.
  AwaitReader(pipeEnds[0], prompt, 60s);
  EXPECT_EQ(prompt.str(), "");
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
}

}  // namespace
}  // namespace telo

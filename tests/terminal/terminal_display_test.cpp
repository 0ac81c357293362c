// The session and the display on a real pseudo-terminal: a child process runs them with the
// pty as its controlling terminal, and the test reads the bytes they send (answering cursor
// position requests the way the terminal under test would).

#include "terminal/terminal_display.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "terminal/terminal_session.hpp"

namespace pc {
namespace {

struct ChildRun {
  std::string output;  // every byte the child sent to the terminal
  int status = 0;      // as waitpid reports it
  termios after{};     // the terminal's mode once the child has gone
};

// Runs `body` in a child on a new 80 x 25 pty. `cursorReply` answers each CSI 6n.
ChildRun RunOnPty(const std::function<void()>& body, const std::string& cursorReply = "") {
  int master = -1;
  winsize size{25, 80, 0, 0};
  pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    ::setenv("TERM", "xterm-256color", 1);
    try {
      body();
    } catch (...) {
      ::_exit(99);
    }
    std::exit(0);  // atexit handlers run, as at a program's normal end
  }
  ChildRun run;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd input{master, POLLIN, 0};
    if (::poll(&input, 1, 100) <= 0) continue;
    char buffer[4096];
    ssize_t length = ::read(master, buffer, sizeof buffer);
    if (length <= 0) break;  // the child has gone and closed the pty
    std::size_t seen = run.output.size();
    run.output.append(buffer, static_cast<std::size_t>(length));
    if (run.output.find("\x1b[6n", seen > 3 ? seen - 3 : 0) != std::string::npos) {
      [[maybe_unused]] ssize_t written = ::write(master, cursorReply.data(), cursorReply.size());
    }
  }
  ::tcgetattr(master, &run.after);
  ::waitpid(pid, &run.status, 0);
  ::close(master);
  return run;
}

// Video memory in a buffer, with the few operations the tests need.
struct Screen {
  std::vector<std::uint8_t> storage = std::vector<std::uint8_t>(VideoMemory::kFileSize);
  VideoMemory video{storage};
  Screen() { video.ColdStart(); }
  void Text(int page, int row, std::string_view text, std::uint8_t attribute = 0x1F) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      video.Write(page, row, static_cast<int>(i), {static_cast<std::uint8_t>(text[i]), attribute});
    }
  }
};

TerminalSession* sessionLeftOpen = nullptr;

bool Exited(const ChildRun& run) {
  return WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0;
}

bool Cooked(const termios& mode) {
  return (mode.c_lflag & ICANON) != 0 && (mode.c_lflag & ECHO) != 0 && (mode.c_lflag & ISIG) != 0;
}

TEST(TerminalSession, WithoutATerminalSaysSo) {
  pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();  // no controlling terminal any more
    try {
      TerminalSession session;
    } catch (const NoTerminal& error) {
      ::_exit(std::string(error.what()) == "DARO needs a terminal" ? 0 : 2);
    }
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(TerminalSession, RawWhileOpenCookedAfterEveryEnd) {
  ChildRun normal = RunOnPty([] {
    TerminalSession session;
    termios mode{};
    ::tcgetattr(session.fd(), &mode);
    if ((mode.c_lflag & (ICANON | ECHO | ISIG)) != 0) ::_exit(3);
  });
  EXPECT_TRUE(Exited(normal)) << normal.status;
  EXPECT_TRUE(Cooked(normal.after));

  // exit() runs no destructor here: the exit hook must restore the terminal.
  ChildRun exited = RunOnPty([] { sessionLeftOpen = new TerminalSession; });
  EXPECT_TRUE(Exited(exited));
  EXPECT_TRUE(Cooked(exited.after));

  for (int signal : {SIGTERM, SIGHUP, SIGABRT}) {
    ChildRun killed = RunOnPty([signal] {
      TerminalSession session;
      ::raise(signal);
    });
    EXPECT_TRUE(WIFSIGNALED(killed.status) && WTERMSIG(killed.status) == signal)
        << signal << ": " << killed.status;
    if (signal != SIGHUP) {
      EXPECT_TRUE(Cooked(killed.after)) << signal;
    }
  }
}

TEST(TerminalSession, SuspendHandsTheTerminalBack) {
  ChildRun run = RunOnPty(
      [] {
        TerminalSession session;
        Screen screen;
        TerminalDisplay display(session, screen.video);
        screen.video.SetVisiblePage(1);
        display.Show(screen.video);
        session.Suspend();
        termios mode{};
        ::tcgetattr(session.fd(), &mode);
        if (!Cooked(mode)) ::_exit(3);
        session.Write("CHILD");
        session.Resume();
        ::tcgetattr(session.fd(), &mode);
        if ((mode.c_lflag & (ICANON | ECHO | ISIG)) != 0) ::_exit(4);
        display.Show(screen.video);
      },
      "\x1b[1;2R");
  ASSERT_TRUE(Exited(run)) << run.status;
  std::size_t child = run.output.find("CHILD");
  ASSERT_NE(child, std::string::npos);
  // The child writes on the normal screen; afterwards the alternate screen comes back.
  EXPECT_NE(run.output.rfind("\x1b[?1049l", child), std::string::npos);
  EXPECT_NE(run.output.find("\x1b[?1049h", child), std::string::npos);
}

TEST(TerminalDisplay, PageZeroIsPaintedCellByCellWithoutCurses) {
  ChildRun run = RunOnPty([] {
    TerminalSession session;
    Screen screen;
    screen.Text(0, 0, "KEPT");  // what the normal screen shows already
    TerminalDisplay display(session, screen.video);
    screen.Text(0, 3, "DOS\xB1", 0x4E);
    screen.Text(0, 0, "KEPT");  // as before: nothing to write
    screen.video.SetCursor(0, 5, 2);
    display.Show(screen.video);
  });
  ASSERT_TRUE(Exited(run)) << run.status;
  EXPECT_NE(run.output.find("\x1b[4H\x1b[0;93;41mDOS▒\x1b[0m\x1b[6;3H"), std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("KEPT"), std::string::npos);
  EXPECT_EQ(run.output.find("\x1b[2J"), std::string::npos) << "repainted what was in sync";
  EXPECT_EQ(run.output.find("\x1b[?1049h"), std::string::npos) << "entered curses";
}

TEST(TerminalDisplay, PageZeroIsRepaintedWholeAfterARedraw) {
  ChildRun run = RunOnPty([] {
    TerminalSession session;
    Screen screen;
    screen.Text(0, 0, "KEPT");
    TerminalDisplay display(session, screen.video);
    display.Redraw();  // something else wrote on the normal screen
    display.Show(screen.video);
  });
  ASSERT_TRUE(Exited(run)) << run.status;
  std::size_t clear = run.output.find("\x1b[H\x1b[2J");
  ASSERT_NE(clear, std::string::npos);
  EXPECT_NE(run.output.find("KEPT", clear), std::string::npos);
}

TEST(TerminalDisplay, FrameGlyphsWhereTheyFitOneCellStandInsElse) {
  auto run = [](const std::string& reply) {
    return RunOnPty(
        [] {
          TerminalSession session;
          Screen screen;
          TerminalDisplay display(session, screen.video);
          screen.Text(1, 0, "\xC9\xCD\xCD\xBB Menu");
          screen.video.SetVisiblePage(1);
          display.Show(screen.video);
          screen.video.SetVisiblePage(0);
          display.Show(screen.video);
        },
        reply);
  };
  ChildRun narrow = run("\x1b[1;2R");
  ASSERT_TRUE(Exited(narrow)) << narrow.status;
  EXPECT_NE(narrow.output.find("╔══╗"), std::string::npos);
  // Keypad in application mode while curses shows the page, numeric again after it.
  std::size_t entered = narrow.output.find("\x1b=");
  ASSERT_NE(entered, std::string::npos);
  EXPECT_NE(narrow.output.find("\x1b>", entered), std::string::npos);

  ChildRun wide = run("\x1b[1;3R");
  ASSERT_TRUE(Exited(wide)) << wide.status;
  std::size_t probe = wide.output.find("\x1b[6n");
  ASSERT_NE(probe, std::string::npos);
  EXPECT_NE(wide.output.find("+==+", probe), std::string::npos);
  EXPECT_EQ(wide.output.find("═", probe), std::string::npos);
}

}  // namespace
}  // namespace pc

#include "daro/key_viewer.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "terminal/key_decoder.hpp"

namespace {

// Types `keys` on a terminal that is a socket pair, runs the viewer on it and returns all it
// wrote.
std::string ViewerOutput(const std::string& keys) {
  int fds[2];
  EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  EXPECT_EQ(::write(fds[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  ::shutdown(fds[1], SHUT_WR);
  EXPECT_EQ(daro::RunKeyViewer(fds[0], fds[0]), 0);
  ::close(fds[0]);
  std::string output;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fds[1], buffer, sizeof buffer)) > 0;) output.append(buffer, n);
  ::close(fds[1]);
  return output;
}

TEST(KeyViewer, ShowsBytesAndKeyOfEachKeyUntilCtrlD) {
  std::string output = ViewerOutput("\x1b[1;2Pa\x1b[99~\x03\x04z");
  EXPECT_EQ(output.find(pc::kKeypadApplicationMode), 0u);
  EXPECT_NE(output.find("Ctrl+D"), std::string::npos) << "the heading tells how to leave";
  EXPECT_NE(
      output.find("ESC [ 1 ; 2 P           ->  character 0     scan 84    Shift+F1 (F11)\r\n"),
      std::string::npos)
      << output;
  EXPECT_NE(output.find("a                       ->  character 97    scan 30    'a'\r\n"),
            std::string::npos);
  EXPECT_NE(output.find("ESC [ 9 9 ~             ->  not a key, ignored\r\n"), std::string::npos);
  EXPECT_NE(output.find("Ctrl+Break"), std::string::npos);
  EXPECT_EQ(output.find("'z'"), std::string::npos) << "nothing after Ctrl+D";
  EXPECT_EQ(output.substr(output.size() - pc::kKeypadNumericMode.size()), pc::kKeypadNumericMode);
}

TEST(KeyViewer, EndsAtTheEndOfInput) {
  std::string output = ViewerOutput("\x1b");
  EXPECT_NE(output.find("ESC                     ->  character 27    scan 1     Esc"),
            std::string::npos)
      << output;
}

}  // namespace

/*
 * Reads one line of the operator's answer, with the terminal in line mode for just that read.
 * ReadAnswer flushes the screen so that a prompt shows first, then relies on LineMode's destructor
 * to restore the modes on every way out.
 */
#include "kipa/operator_console.hpp"

#include <termios.h>

#include <istream>
#include <ostream>

namespace kipa {
namespace {

// Cooked mode for the time of one line; the modes found are put back afterwards.
class LineMode {
 public:
  explicit LineMode(int fd) : fd_(fd) {
    // fd_ of -1 records that no modes were saved, so the destructor has nothing to put back.
    if (fd_ < 0 || ::tcgetattr(fd_, &saved_) != 0) {
      fd_ = -1;
      return;
    }
    termios cooked = saved_;
    cooked.c_lflag |= ICANON | ECHO | ECHOE | ECHOK | ISIG;
    cooked.c_iflag |= ICRNL;
    cooked.c_iflag &= ~(INLCR | IGNCR);
    cooked.c_oflag |= OPOST | ONLCR;
    ::tcsetattr(fd_, TCSADRAIN, &cooked);
  }
  ~LineMode() {
    if (fd_ >= 0) ::tcsetattr(fd_, TCSADRAIN, &saved_);
  }
  LineMode(const LineMode&) = delete;
  LineMode& operator=(const LineMode&) = delete;

 private:
  int fd_;
  termios saved_{};
};

std::string Trimmed(const std::string& line) {
  constexpr const char* kBlanks = " \t\r";
  std::size_t first = line.find_first_not_of(kBlanks);
  if (first == std::string::npos) return "";
  // For "  Y \r" the first and last non-blank are both at 2, so the length is 2 - 2 + 1 = 1 and
  // "Y" remains.
  return line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

std::optional<std::string> ReadAnswer(OperatorConsole& console) {
  console.screen.flush();
  LineMode mode(console.terminalFd);
  std::string line;
  // End of input gives nothing, while a blank line gives an empty string, so the caller can tell
  // them apart.
  if (!std::getline(console.in, line)) return std::nullopt;
  return Trimmed(line);
}

}  // namespace kipa

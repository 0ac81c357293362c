/*
 * Reads one operator answer, holding the terminal in line mode only while ReadAnswer runs.
 */
#include "loader/operator_console.hpp"

#include <termios.h>

#include <istream>
#include <ostream>

#include "terminal/scoped_terminal_mode.hpp"

namespace loader {
namespace {

// Cooked mode for the time of one line.
void Line(termios& mode) {
  mode.c_lflag |= ICANON | ECHO | ECHOE | ECHOK | ISIG;
  // Enter sends a carriage return; it must arrive as the newline that getline waits for.
  mode.c_iflag |= ICRNL;
  mode.c_iflag &= ~(INLCR | IGNCR);
  mode.c_oflag |= OPOST | ONLCR;
}

std::string Trimmed(const std::string& line) {
  constexpr const char* kBlanks = " \t\r";
  std::size_t first = line.find_first_not_of(kBlanks);
  if (first == std::string::npos) return "";
  return line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

std::optional<std::string> ReadAnswer(OperatorConsole& console) {
  // Shows the question before the read blocks.
  console.screen.flush();
  pc::ScopedTerminalMode mode(console.terminalFd, Line);
  std::string line;
  // An empty answer is "", distinct from the end of input.
  if (!std::getline(console.in, line)) return std::nullopt;
  return Trimmed(line);
}

}  // namespace loader

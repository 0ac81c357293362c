#pragma once
// Where the job check talks to the operator: the DOS screen for what it says, and the
// terminal for the answers, read one line at a time with the terminal in its ordinary line
// mode (echo, erase, Enter ends the line), whatever mode the last program left it in.

#include <iosfwd>
#include <optional>
#include <string>

namespace loader {

struct OperatorConsole {
  std::istream& in;
  std::ostream& screen;
  int terminalFd = -1;  // the terminal behind `in`; -1 when there is none
};

// One line without its line end and surrounding blanks; nothing at the end of the input.
std::optional<std::string> ReadAnswer(OperatorConsole& console);

}  // namespace loader

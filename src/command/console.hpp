#pragma once
// The DOS screen and keyboard as the command processor uses them: text out (code page 437
// bytes, a line ended by "\r\n" or "\n"), whole lines and single keys in. The terminal is one
// console, a redirected file another, a test's buffer a third.

#include <optional>
#include <string>
#include <string_view>

namespace command {

class Console {
 public:
  virtual ~Console() = default;
  virtual void Write(std::string_view text) = 0;
  // Blanks the screen and puts the cursor at its top left (CLS); a file is left as it is.
  virtual void ClearScreen() = 0;
  // One line typed by the operator, without its end; nothing at the end of input.
  virtual std::optional<std::string> ReadLine() = 0;
  // One key (its character), for PAUSE and the yes/no questions; nothing at the end of input.
  virtual std::optional<char> ReadKey() = 0;
  // The operator's own screen and keyboard, behind any redirection: where DOS asks about a
  // device that fails, so that "COPY F PRN > NUL" still shows its question.
  virtual Console& Operator() { return *this; }
};

}  // namespace command

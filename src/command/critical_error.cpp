/*
 * Writes a device failure to the operator's console and reads keys until one is an answer,
 * skipping the others without an echo.
 */
#include "command/critical_error.hpp"

#include "command/drive_messages.hpp"

namespace command {

CriticalAnswer AskCriticalError(Console& redirected, std::string_view failure) {
  Console& console = redirected.Operator();
  WriteLine(console, "");
  WriteLine(console, failure);
  console.Write("Abort, Retry, Ignore? ");
  for (;;) {
    std::optional<char> key = console.ReadKey();
    char answer = key ? static_cast<char>(*key & ~0x20) : 'A';  // upper case
    // Clearing bit 0x20 turns 'r' (0x72) into 'R' (0x52) but leaves 0x03 unchanged, so Ctrl+C
    // needs its own test.
    if (!key || *key == '\x03') answer = 'A';
    if (answer != 'A' && answer != 'R' && answer != 'I') continue;
    WriteLine(console, std::string(1, answer));
    if (answer == 'R') return CriticalAnswer::kRetry;
    return answer == 'I' ? CriticalAnswer::kIgnore : CriticalAnswer::kAbort;
  }
}

}  // namespace command

/*
 * Turns a program's end into text and back. A signal goes before the exit status, which is then
 * left out of the text and worked out again from the signal number on reading.
 */
#include "processes/program_end_text.hpp"

#include "base/decimal_number.hpp"

namespace pc {
namespace {

constexpr std::string_view kExit = "exit ";
constexpr std::string_view kSignal = "signal ";

std::optional<int> ParseNumber(std::string_view text, int highest) {
  std::optional<int> value = ParseDecimal<int>(text);
  if (!value || *value < 0 || *value > highest) return std::nullopt;
  return value;
}

}  // namespace

std::string ProgramEndText(const ProgramEnd& end) {
  if (end.signal) return std::string(kSignal) + std::to_string(*end.signal);
  return std::string(kExit) + std::to_string(end.exitStatus);
}

std::optional<ProgramEnd> ParseProgramEndText(std::string_view text) {
  if (text.starts_with(kExit)) {
    std::optional<int> status = ParseNumber(text.substr(kExit.size()), 255);
    if (status) return ProgramEnd{*status, std::nullopt};
  } else if (text.starts_with(kSignal)) {
    std::optional<int> signal = ParseNumber(text.substr(kSignal.size()), 127);
    // "signal 11" gives exit status 139 and signal 11; "signal 0" is refused, as 0 names no
    // signal.
    if (signal && *signal > 0) return ProgramEnd{128 + *signal, *signal};  // as a shell sees it
  }
  return std::nullopt;
}

}  // namespace pc

/*
 * Prints the date or time and refuses to change it. RunDate and RunTime format the current clock
 * value, then pass it with their prompt to ShowAndAsk, which takes the new value from the tail or
 * the console. That value is never parsed: whatever is left of it after trimming brings the
 * refusal.
 */
#include "command/clock_commands.hpp"

#include <cstdio>

#include "command/command_words.hpp"
#include "command/drive_messages.hpp"

namespace command {
namespace {

// Indexed by weekday with 0 as Sunday; the remainder in DateText turns a 7 into Sunday too.
constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Shows the current value and asks for a new one, unless one was given with the command;
// an empty answer keeps the clock as it is.
void ShowAndAsk(ProcessorState& state, std::string_view tail, const std::string& current,
                std::string_view question, std::string_view what) {
  std::string_view given = TrimDelimiters(tail);
  std::string answer(given);
  if (given.empty()) {
    WriteLine(*state.console, current);
    state.console->Write(question);
    // A read that yields no line counts as an empty answer, so the command ends without the
    // refusal.
    answer = state.console->ReadLine().value_or("");
    state.console->Write("\r\n");
  }
  if (TrimDelimiters(answer).empty()) return;
  WriteLine(*state.console,
            "The " + std::string(what) + " comes from the host's clock and cannot be changed here");
}

}  // namespace

std::string DateText(const pc::DateTime& now) {
  char text[32];
  std::snprintf(text, sizeof text, "%s %02d-%02d-%04d", kWeekdays[now.weekday % 7], now.month,
                now.day, now.year);
  return text;
}

std::string TimeText(const pc::DateTime& now) {
  char text[32];
  // The hour is padded with a blank, the rest with zeros: 9, 5, 3 and 7 give " 9:05:03.07".
  std::snprintf(text, sizeof text, "%2d:%02d:%02d.%02d", now.hour, now.minute, now.second,
                now.hundredths);
  return text;
}

void RunDate(ProcessorState& state, std::string_view tail) {
  ShowAndAsk(state, tail, "Current date is " + DateText(state.clock.Now()),
             "Enter new date (mm-dd-yy): ", "date");
}

void RunTime(ProcessorState& state, std::string_view tail) {
  ShowAndAsk(state, tail, "Current time is " + TimeText(state.clock.Now()),
             "Enter new time: ", "time");
}

}  // namespace command

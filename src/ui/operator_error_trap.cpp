#include "ui/operator_error_trap.hpp"

#include <array>
#include <chrono>
#include <string>
#include <utility>

#include "dos/bios_keyboard.hpp"
#include "ui/screen_frame.hpp"
#include "ui/system_messages.hpp"

namespace ui {

using state::Recovery;

namespace {

using Labels = std::array<std::string, 3>;

constexpr double kBeepHz = 800;
constexpr std::chrono::milliseconds kBeepLength(4 * 1000 / 18);  // 4 ticks of the 18.2 Hz clock
constexpr int kTrapMessageNumber = 100;

// A number with the blank in front of it that the reports have.
std::string Number(long value) {
  return " " + std::to_string(value);
}

struct Report {
  std::string message;
  Labels labels{"Retry", "Ignore", "Abort"};
};

Report ReportFor(const dos::RunError& error, int statementNumber, std::string current) {
  Report report{std::move(current)};
  int number = error.errorNumber();
  if (number < dos::kEnvironmentStringNotFound) {
    report.message = "BAS001 - ERROR" + Number(number) + " IN LINE" + Number(statementNumber);
    std::swap(report.labels[0], report.labels[1]);
  } else if (number == dos::kEnvironmentStringNotFound) {
    report.message = "ASM001 - ENVIRONMENT STRING '" + error.environmentName() + "' NOT FOUND";
    report.labels[0].clear();
    report.labels[1].clear();
  } else if (number == dos::kDirectoryFunctionFailed) {
    report.message = "ASM002 - ERROR" + Number(error.resultCode()) + " IN DIR FUNC" +
                     Number(error.functionNumber());
  } else if (number == dos::kFindFailed) {
    report.message = "ASM003 - ERROR" + Number(error.resultCode()) + " IN FIND PROC";
  }
  return report;
}

std::string OptionsPrompt(const Labels& labels) {
  std::string prompt = "RECOVERY OPTIONS -";
  for (int k = 1; k <= 3; ++k) {
    if (!labels[k - 1].empty()) prompt += Number(k) + "=" + labels[k - 1];
  }
  return prompt;
}

// Every key but the digit of an offered option is dropped without a sound.
int WaitForOption(dos::BiosKeyboard& keyboard, const Labels& labels) {
  for (;;) {
    std::optional<pc::KeyPress> key = keyboard.WaitKey(std::nullopt);
    if (!key || key->character < '1' || key->character > '3') continue;
    int option = key->character - '0';
    if (!labels[option - 1].empty()) return option;
  }
}

// Shows the report and returns the option the operator chose.
int AskOperator(state::Shell& shell, const Report& report) {
  state::ShellState& state = shell.state;
  SaveMessageLines(shell);
  state.frame.messageText = report.message;
  state.frame.promptText = OptionsPrompt(report.labels);
  state.field.colour = state.field.background + 16;  // blinking
  ShowPromptLine(shell);
  shell.sound.Tone(kBeepHz, kBeepLength);
  int option = WaitForOption(shell.keyboard, report.labels);
  RestoreMessageLines(shell, kTrapMessageNumber);
  return option;
}

}  // namespace

Recovery OperatorErrorTrap::Report(const dos::RunError& error, int statementNumber) {
  if (shell_ == nullptr) throw error;  // not installed: nothing can be shown
  state::Shell& shell = *shell_;
  const ui::Report report = ReportFor(error, statementNumber, shell.state.frame.messageText);
  bool raisedByLocation = error.errorNumber() == dos::kDirectoryFunctionFailed ||
                          error.errorNumber() == dos::kFindFailed;
  for (;;) {
    int option = AskOperator(shell, report);
    if (option == 3) return Recovery::kAbort;
    if (!raisedByLocation) return option == 1 ? Recovery::kIgnore : Recovery::kRetry;
    if (option == 1) return Recovery::kRetry;  // locate the file again
    // Option 2 does the failing step again: the same failure is raised at once.
  }
}

}  // namespace ui

#pragma once
// A shell on the test machine: the DOS services, the resident area over the machine's
// buffer, and an error trap that records each report and answers as the test says.

#include <deque>
#include <utility>
#include <vector>

#include "core/startup.hpp"
#include "state/dos_resident_blocks.hpp"
#include "state/error_trap.hpp"
#include "state/shell.hpp"
#include "support/test_machine.hpp"
#include "ui/screen_frame.hpp"

namespace testing_machine {

class RecordingErrorTrap final : public state::ErrorTrap {
 public:
  struct Failure {
    int errorNumber;
    int statementNumber;
  };
  state::Recovery Report(const dos::RunError& error, int statementNumber) override {
    reports.push_back({error.errorNumber(), statementNumber});
    if (answers.empty()) return state::Recovery::kAbort;
    state::Recovery answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::vector<Failure> reports;
  std::deque<state::Recovery> answers;
};

class TestShell {
 public:
  TestShell()
      : video(test.machine()),
        dos(test.machine()),
        keyboard(test.machine()),
        clock(test.machine()),
        sound(test.machine()),
        blocks(dos),
        shell{dos, video, keyboard, clock, sound, area, trap} {
    core::SetFixedTexts(shell.texts);  // as start-up leaves them
  }

  // Attaches the resident area and copies the colours from it, as start-up does.
  void AttachArea() { area.AttachResidentArea(blocks); }
  void SetColours(int fore, int back, int highlight) {
    shell.state.foreColour = fore;
    shell.state.backColour = back;
    shell.state.highlightColour = highlight;
  }
  // A screen drawn and shown on `page`, in 7 on 1 with highlight 14.
  void ShowPage(int page) {
    SetColours(7, 1, 14);
    ui::ResetFieldSettings(shell.state);
    shell.state.activePage = page;
    shell.state.visiblePage = page;
    ui::ApplyPages(shell);
  }
  // The texts of the message line (between its bars) and of the prompt line, without the
  // blanks around them.
  std::string MessageLine(int page = 1) const { return Trimmed(test.Row(page, 25).substr(2, 76)); }
  std::string PromptLine(int page = 1) const { return Trimmed(test.Row(page, 24)); }
  static std::string Trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    text.erase(0, text.find_first_not_of(' '));
    return text;
  }

  TestMachine test;
  dos::BiosVideo video;
  dos::DosServices dos;
  dos::BiosKeyboard keyboard;
  dos::DosClock clock;
  dos::Sound sound;
  state::DosResidentBlocks blocks;
  state::ResidentArea area;
  RecordingErrorTrap trap;
  state::Shell shell;
};

}  // namespace testing_machine

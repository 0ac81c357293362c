/*
 * Runs the job queue screen as a loop of steps: entry checks the queue and prepares page 2, the
 * list is drawn, and the prompt waits for a function key that changes the queue, turns the page or
 * leaves. Each step returns the next one. The steps share the shell state, above all `firstListed`
 * and `nextUnlisted`, and the list has to be drawn before the prompt, because paging down relies
 * on the number that drawing gives back.
 */
#include "queues/job_queue_screen.hpp"

#include <optional>
#include <string>

#include "queues/job_queue_page.hpp"
#include "queues/move_job.hpp"
#include "queues/sequence_change.hpp"
#include "state/key_codes.hpp"
#include "ui/field_editor.hpp"
#include "ui/screen_frame.hpp"
#include "ui/system_messages.hpp"

namespace queues {

using state::FieldResults;
using state::ScreenId;
using state::Shell;
using state::ShellState;

namespace {

constexpr int kPage = 2;
constexpr int kPromptRow = 24;
constexpr int kOutOfRange = 1;
constexpr int kQueueEmpty = 73;

constexpr std::uint16_t kKeysOnly = 0x4300;      // no typing: a function key ends the field
constexpr std::uint16_t kNumbers = 0x4200;       // only , - . / 0-9 :
constexpr std::uint16_t kLetterAnswer = 0x4D00;  // no digits, and only Enter ends the field

const char kListPrompt[] = "Select Function...";
const char kListKeys[] = "PgUp  PgDn  F5 Change Seq.  F6 Delete  F38 Rel.JOBQ";
const char kChangePrompt[] = "Enter Current Seq.# - New Seq.#";
const char kDeletePrompt[] = "Delete Seq.#";
const char kConfirmSuffix[] = " - Are You Sure ?";

enum Key : int {
  kChangeKey = state::FunctionKey(5),
  kDeleteKey = state::FunctionKey(6),
  kLeaveKey = state::FunctionKey(10),
  kReleaseKey = state::FunctionKey(38),  // Alt+F8
};

// Where the screen goes on after each of its steps.
enum class Step { kEntry, kList, kPrompt, kMainMenu, kRelease };

void ShowLines(Shell& shell, const std::string& prompt, const std::string& message) {
  shell.state.frame.promptText = prompt;
  shell.state.frame.messageText = message;
  ui::ShowPromptLine(shell);
}

// Starts from the default settings and replaces only place, length and options. The columns
// callers give lie three past the length of their prompt: "Delete Seq.#" has 12 characters and its
// field starts in column 15.
FieldResults ReadField(Shell& shell, int column, int length, std::uint16_t options) {
  state::FieldSettings field = ui::DefaultFieldSettings(shell.state);
  field.row = kPromptRow;
  field.column = column;
  field.length = length;
  field.options = options;
  return ui::FieldEditor(shell, field);
}

// Job numbers start at 1, so 0 is refused, and with an empty queue every number is.
bool InQueue(const ShellState& state, int n) {
  return n >= 1 && n <= state.jobCount;
}

Step Enter(Shell& shell) {
  ShellState& state = shell.state;
  state.firstListed = 1;
  // The first slot alone tells whether the queue is empty, so jobs have to stay packed from slot 1
  // on.
  if (state.jobQueue[1].command.empty()) {
    ui::ShowSysMessage(shell, kQueueEmpty);
    return Step::kMainMenu;
  }
  // Drawn while the page on view stays on view.
  state.activePage = kPage;
  ui::ApplyPages(shell);
  // The frame is drawn only when page 2 holds something else; coming back to an intact page costs
  // just the list.
  if (state.page2Frame != state::Page2Frame::kJobQueue) DrawJobQueueFrame(shell);
  return Step::kList;
}

// A change may leave the page on show past the end of the queue: then the list starts again.
Step AfterChange(const ShellState& state) {
  // With 19 jobs and the page from 19 on show, a deletion leaves 18: 19 > 18, so entry goes back
  // to job 1. If the last job of all is gone, entry reports the empty queue and leaves.
  return state.firstListed > state.jobCount ? Step::kEntry : Step::kList;
}

Step ChangeOrder(Shell& shell) {
  ShellState& state = shell.state;
  for (;;) {
    ShowLines(shell, kChangePrompt, shell.texts.endKeyLabel);
    // Five characters take two numbers of two digits and a sign between them, as in 12-34.
    FieldResults answer = ReadField(shell, 34, 5, kNumbers);
    if (answer.keyCode == kLeaveKey) return AfterChange(state);
    // Enter on an empty field, or another key that ends it, asks again without a message.
    if (answer.keyCode != state::kEnterCode || answer.text.empty()) continue;
    std::optional<SequenceChange> change = ReadSequenceChange(answer.text);
    // Text that cannot be read as a change and numbers outside the queue get the same message, and
    // the queue stays as it was.
    if (change && InQueue(state, change->from) && InQueue(state, change->to)) {
      state.jobQueue = MoveJob(state.jobQueue, state.jobCount, change->from, change->to);
      return AfterChange(state);
    }
    ui::ShowSysMessage(shell, kOutOfRange);
  }
}

// Only a capital Y deletes: any other answer asks for a job number again.
bool ConfirmDeletion(Shell& shell, int n) {
  ShowLines(shell, kDeletePrompt + (" " + std::to_string(n)) + kConfirmSuffix,
            shell.texts.endKeyLabel);
  // Column 35 fits a two-digit number: "Delete Seq.# 12 - Are You Sure ?" is 32 characters long.
  return ReadField(shell, 35, 1, kLetterAnswer).text == "Y";
}

Step DeleteJob(Shell& shell) {
  ShellState& state = shell.state;
  for (;;) {
    ShowLines(shell, kDeletePrompt, shell.texts.endKeyLabel);
    FieldResults answer = ReadField(shell, 15, 2, kNumbers);
    if (answer.keyCode == kLeaveKey) return AfterChange(state);
    if (answer.keyCode != state::kEnterCode) continue;
    int n = answer.value;
    if (!InQueue(state, n)) {
      ui::ShowSysMessage(shell, kOutOfRange);
      continue;
    }
    if (!ConfirmDeletion(shell, n)) continue;
    // The slot is emptied and the count lowered before MoveJob runs, so it works with the count
    // that no longer includes the deleted job. From and to are both 1, so no other job is asked to
    // change its place.
    state.jobQueue[static_cast<std::size_t>(n)] = {};
    --state.jobCount;
    state.jobQueue = MoveJob(state.jobQueue, state.jobCount, 1, 1);
    return AfterChange(state);
  }
}

Step Prompt(Shell& shell) {
  ShellState& state = shell.state;
  ShowLines(shell, kListPrompt, kListKeys + shell.texts.endKeyLabel);
  // The page comes into view only now, when frame, list and prompt are complete, so the operator
  // does not watch it being drawn. Only then is page 2 recorded as holding this frame.
  state.visiblePage = kPage;
  ui::ApplyPages(shell);
  state.page2Frame = state::Page2Frame::kJobQueue;
  switch (ReadField(shell, 1, 0, kKeysOnly).keyCode) {
    case kChangeKey:
      return ChangeOrder(shell);
    case kDeleteKey:
      return DeleteJob(shell);
    case kLeaveKey:
      return Step::kMainMenu;
    case state::kPgUpKey:
      // Pages start at 1, 19, 37 and so on, since paging down moves on from a full page of 18;
      // going back 18 from any but the first therefore never falls below 1.
      if (state.firstListed > 1) state.firstListed -= kJobsPerPage;
      return Step::kList;
    case state::kPgDnKey:
      // With 20 jobs the first page leaves 19 as the next number and the page turns; the second
      // leaves 21, which is past the count, so the last page stays.
      if (state.jobCount >= state.nextUnlisted) state.firstListed = state.nextUnlisted;
      return Step::kList;
    case kReleaseKey:
      return Step::kRelease;
    case state::kEnterCode:
      // Enter asks again without drawing the list anew, while keys not named here redraw it.
      return Step::kPrompt;
    default:
      return Step::kList;
  }
}

}  // namespace

ScreenId ShowJobQueueScreen(Shell& shell) {
  Step step = Step::kEntry;
  for (;;) {
    switch (step) {
      case Step::kEntry:
        step = Enter(shell);
        break;
      case Step::kList:
        // Kept in the shell state for the prompt, which compares it with the job count when PgDn
        // is pressed.
        shell.state.nextUnlisted = DrawJobList(shell, shell.state.firstListed);
        step = Step::kPrompt;
        break;
      case Step::kPrompt:
        step = Prompt(shell);
        break;
      case Step::kMainMenu:
        return ScreenId::kShowMenu;
      case Step::kRelease:
        return ScreenId::kDispatch;
    }
  }
}

}  // namespace queues

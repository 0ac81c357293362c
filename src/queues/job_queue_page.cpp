/*
 * Draws the job queue screen onto the active page, the fixed frame apart from the list, so that
 * paging can redraw the jobs alone. Text goes out through row writers in the shell's normal and
 * reverse colours. Titles and the range of rows to clear are passed to the frame code through the
 * shared frame state, which has to be set before each call.
 */
#include "queues/job_queue_page.hpp"

#include <algorithm>
#include <string>

#include "ui/colours.hpp"
#include "ui/row_writer.hpp"
#include "ui/screen_frame.hpp"

namespace queues {

using state::Shell;
using state::ShellState;

namespace {

constexpr int kFirstJobRow = 5;
// 5 + 18 - 1 = 22.
constexpr int kLastJobRow = kFirstJobRow + kJobsPerPage - 1;
constexpr int kLastColumn = 79;
constexpr std::size_t kShownCommandLength = 72;

const char kHeaderTitle[] = "JOBQ";
const char kColumnTitles[] = " SEQ  JOB FILESPEC";

std::uint8_t Normal(const ShellState& state) {
  return ui::Attribute(state.foreColour, state.backColour);
}

std::uint8_t Reverse(const ShellState& state) {
  return ui::Attribute(state.backColour, state.foreColour);
}

// Two blanks, the number right-aligned in three columns in reverse, two blanks, the first 72
// characters of the command, blanks up to column 79.
void DrawJobRow(Shell& shell, int row, int n) {
  const ShellState& state = shell.state;
  std::string number = std::to_string(n);
  // The number may have at most three digits, or the count of blanks would wrap below zero; 7
  // becomes two blanks and "7".
  number.insert(0, 3 - number.size(), ' ');
  // Jobs are numbered from 1 and the number is the index itself, so slot 0 is never listed.
  const std::string& command = state.jobQueue[static_cast<std::size_t>(n)].command;
  ui::RowWriter writer(shell, row, 1);
  writer.Put(' ', Normal(state), 2).Text(number, Reverse(state)).Put(' ', Normal(state), 2);
  writer.Text(std::string_view(command).substr(0, kShownCommandLength), Normal(state));
  writer.Put(' ', Normal(state), kLastColumn + 1 - writer.column());
}

}  // namespace

void DrawJobQueueFrame(Shell& shell) {
  ShellState& state = shell.state;
  state.frame.headerTitle = kHeaderTitle;
  ui::DrawScreenFrame(shell);
  ui::RowWriter writer(shell, 3, 2);
  writer.Text(kColumnTitles, Reverse(state));
  // The 18 characters of the titles end in column 19, so 80 - 20 = 60 blanks carry the reverse bar
  // to column 79.
  writer.Put(' ', Reverse(state), kLastColumn + 1 - writer.column());
}

int DrawJobList(Shell& shell, int firstListed) {
  ShellState& state = shell.state;
  ui::RowWriter(shell, 4, 1).Text(shell.texts.separatorLine, Normal(state));
  int row = kFirstJobRow;
  // Keeps the loop within the slots of the queue even if the count says more.
  int lastJob = std::min(state.jobCount, state::kMaxJobs);
  int n = firstListed;
  for (; n < firstListed + kJobsPerPage && n <= lastJob; ++n) DrawJobRow(shell, row++, n);
  // A full page leaves `row` at 23 and nothing to clear; with 5 jobs it is 10, and rows 10 to 22
  // are blanked.
  if (row <= kLastJobRow) {
    state.frame.firstClearRow = row;
    state.frame.lastClearRow = kLastJobRow;
    ui::ClearRows(shell);
    state.frame.firstClearRow = 1;  // as every drawing of the frame leaves them
    state.frame.lastClearRow = 25;
  }
  return n;
}

}  // namespace queues

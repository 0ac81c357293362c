/*
 * Types jobs into the main menu, waiting on the screen between keystrokes so that none arrives
 * before the menu takes it; the first wait that fails is returned with the screen as it stood.
 */
#include "e2e/job_queueing.hpp"

namespace e2e {
namespace {

const char kShiftF8[] = "\x1b[19;2~";  // Execute or Queue
const char kAltF8[] = "\x1b[19;3~";    // release the queue

}  // namespace

::testing::AssertionResult QueueAndRelease(PtyTerminal& terminal,
                                           const std::vector<std::string>& jobs) {
  auto queueMode = [&] {
    return terminal.WaitFor(
        [&] { return terminal.Row(25).find("F18 Queue") != std::string::npos; });
  };
  terminal.Send(kShiftF8);
  if (!queueMode()) return ::testing::AssertionFailure() << "no Queue mode\n" << terminal.Screen();
  for (const std::string& job : jobs) {
    terminal.Send(job + "\r");
    if (!terminal.WaitForText("Placed in JOBQ")) {
      return ::testing::AssertionFailure() << job << " not queued\n" << terminal.Screen();
    }
    terminal.Send("\r");
    if (!queueMode()) return ::testing::AssertionFailure() << terminal.Screen();
  }
  terminal.Send(kAltF8);
  // The release key is sent but its effect not awaited: the caller waits for the jobs' output.
  return ::testing::AssertionSuccess();
}

}  // namespace e2e

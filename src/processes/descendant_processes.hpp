#pragma once
// The processes a session made, found by their descent and ended by process id. A job may start
// a daemon: a process in a session and process group of its own, which no signal to the job's
// group reaches and whose parent has ended. Its holder (the launcher, the command processor
// that holds the session) is the subreaper of what it starts, so such a process becomes its
// child instead of init's, and everything the session made descends from the holder.
//
// Everything here is async-signal-safe (system calls on fixed buffers), so that a handler of an
// ending signal can end the session's processes before its process exits.

#include <sys/types.h>

#include <chrono>
#include <cstddef>

namespace pc {

// Room for what one look at /proc finds: a table of every process's parent. Large; the caller
// keeps one (static) for each place that may run while another is under way (a signal handler
// and the code it interrupts).
class ProcessTable {
 public:
  // Reads /proc afresh; returns how many processes below `root` live (zombies left out), whose
  // ids Descendant(0..n-1) gives, at most kMostDescendants of them.
  std::size_t FindDescendants(pid_t root);
  pid_t Descendant(std::size_t index) const { return descendants_[index]; }

  static constexpr std::size_t kMostProcesses = 65536;
  static constexpr std::size_t kMostDescendants = 256;

 private:
  void ReadProcesses();
  bool Descends(std::size_t index, pid_t root) const;
  std::size_t IndexOf(pid_t pid) const;

  struct Process {
    pid_t pid;
    pid_t parent;
  };
  Process processes_[kMostProcesses];
  std::size_t count_ = 0;
  pid_t descendants_[kMostDescendants];
};

// Ends every process below this one, as the end of a session must: SIGTERM and SIGHUP to each,
// then SIGCONT so that a stopped one takes them; SIGKILL for what is still there after `grace`,
// and for what was started meanwhile. Each process is named on `reportFd`, with `who` (the
// program's name) before it, as it is ended. Returns when none is left, or after a few rounds
// of SIGKILL that some process outlived (one in an uninterruptible sleep). The caller's own
// children among them are left to it to collect.
void EndDescendants(ProcessTable& table, std::chrono::milliseconds grace, int reportFd,
                    const char* who);

// Waits until the process `pid` has ended (a zombie counts), at most `limit`.
void AwaitEnd(pid_t pid, std::chrono::milliseconds limit);

// Collects the children that have ended, without waiting: for the subreaper, whose adopted
// children (a job's daemons) end unseen. Only where no child of its own is to be waited for.
void CollectEndedChildren();

}  // namespace pc

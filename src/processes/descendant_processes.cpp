#include "processes/descendant_processes.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern "C" {  // glibc 2.36's header lacks the C linkage of its functions
#include <sys/pidfd.h>
}

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace pc {
namespace {

// A parent chain longer than this is taken to be a loop that a look at a changing /proc made.
constexpr int kDeepestDescent = 4096;
// How long the processes have to end after each SIGKILL, and how often it is sent.
constexpr int kKillWaitMilliseconds = 1000;
constexpr int kKillRounds = 3;

// A decimal number from text, or -1 where there is none.
long ParseNumber(const char* text, const char* end) {
  long value = 0;
  const char* at = text;
  while (at < end && *at >= '0' && *at <= '9') value = value * 10 + (*at++ - '0');
  return at == text ? -1 : value;
}

// "/proc/PID/NAME" into `path`.
void ProcPath(pid_t pid, const char* name, char (&path)[64]) {
  char digits[16];
  int length = 0;
  for (unsigned long value = static_cast<unsigned long>(pid); length == 0 || value != 0;
       value /= 10) {
    digits[length++] = static_cast<char>('0' + value % 10);
  }
  char* at = path;
  for (const char* part = "/proc/"; *part != '\0';) *at++ = *part++;
  while (length > 0) *at++ = digits[--length];
  *at++ = '/';
  while (*name != '\0' && at < path + sizeof path - 1) *at++ = *name++;
  *at = '\0';
}

// The start of a file of /proc, at most `size` - 1 bytes, NUL-terminated; its length, or -1.
ssize_t ReadProcFile(pid_t pid, const char* name, char* buffer, std::size_t size) {
  char path[64];
  ProcPath(pid, name, path);
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  ssize_t length = ::read(fd, buffer, size - 1);
  ::close(fd);
  if (length < 0) return -1;
  buffer[length] = '\0';
  return length;
}

// The parent of a live process from its stat line "PID (NAME) STATE PPID ...", or -1 for a
// zombie or a process that has gone.
pid_t LiveParent(pid_t pid) {
  char stat[512];
  ssize_t length = ReadProcFile(pid, "stat", stat, sizeof stat);
  if (length < 0) return -1;
  const char* close = std::strrchr(stat, ')');  // the name may hold ')' itself
  if (close == nullptr || close + 4 >= stat + length) return -1;
  char state = close[2];
  if (state == 'Z' || state == 'X') return -1;
  return static_cast<pid_t>(ParseNumber(close + 4, stat + length));
}

void Append(char*& at, const char* end, const char* text) {
  while (*text != '\0' && at < end) *at++ = *text++;
}

void AppendNumber(char*& at, const char* end, long value) {
  char digits[24];
  int length = 0;
  do {
    digits[length++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (length > 0 && at < end) *at++ = digits[--length];
}

// "WHO: ended process PID (NAME)" on `fd`.
void Report(int fd, const char* who, const char* what, pid_t pid) {
  if (fd < 0) return;
  char name[32];
  ssize_t length = ReadProcFile(pid, "comm", name, sizeof name);
  if (length > 0 && name[length - 1] == '\n') name[length - 1] = '\0';
  char line[160];
  char* at = line;
  const char* end = line + sizeof line - 2;
  Append(at, end, who);
  Append(at, end, ": ");
  Append(at, end, what);
  Append(at, end, " process ");
  AppendNumber(at, end, pid);
  if (length > 0) {
    Append(at, end, " (");
    Append(at, end, name);
    Append(at, end, ")");
  }
  *at++ = '\r';  // the terminal may take output raw
  *at++ = '\n';
  [[maybe_unused]] ssize_t written = ::write(fd, line, static_cast<std::size_t>(at - line));
}

long MonotonicMilliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

// Sends each signal of `signals` to the processes, through pidfds so that an id taken again
// by a new process is never hit; waits up to `milliseconds` for all of them to end.
void SignalAndWait(const ProcessTable& table, std::size_t count, std::initializer_list<int> signals,
                   int milliseconds, int reportFd, const char* who, const char* what) {
  pollfd fds[ProcessTable::kMostDescendants];
  std::size_t open = 0;
  for (std::size_t i = 0; i < count; ++i) {
    int fd = ::pidfd_open(table.Descendant(i), 0);
    if (fd < 0) continue;  // it has gone
    Report(reportFd, who, what, table.Descendant(i));
    for (int signal : signals) ::pidfd_send_signal(fd, signal, nullptr, 0);
    fds[open++] = {fd, POLLIN, 0};
  }
  long deadline = MonotonicMilliseconds() + milliseconds;
  std::size_t left = open;
  while (left > 0) {
    long wait = deadline - MonotonicMilliseconds();
    if (wait <= 0) break;
    int ready = ::poll(fds, open, static_cast<int>(wait));
    if (ready < 0 && errno != EINTR) break;
    for (std::size_t i = 0; ready > 0 && i < open; ++i) {
      if (fds[i].revents == 0) continue;
      fds[i].fd = -fds[i].fd - 1;  // ended: poll passes over it, and it is closed below
      --left;
    }
  }
  for (std::size_t i = 0; i < open; ++i) ::close(fds[i].fd < 0 ? -fds[i].fd - 1 : fds[i].fd);
}

}  // namespace

std::size_t ProcessTable::FindDescendants(pid_t root) {
  ReadProcesses();
  std::size_t found = 0;
  for (std::size_t i = 0; i < count_ && found < kMostDescendants; ++i) {
    if (processes_[i].pid != root && Descends(i, root)) descendants_[found++] = processes_[i].pid;
  }
  return found;
}

void ProcessTable::ReadProcesses() {
  count_ = 0;
  int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (proc < 0) return;
  alignas(dirent64) char entries[8192];
  ssize_t length;
  while ((length = ::getdents64(proc, entries, sizeof entries)) > 0) {
    for (ssize_t at = 0; at < length;) {
      const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
      at += entry->d_reclen;
      const char* name = entry->d_name;
      long pid = ParseNumber(name, name + std::strlen(name));
      if (pid <= 0 || count_ == kMostProcesses) continue;
      pid_t parent = LiveParent(static_cast<pid_t>(pid));
      if (parent >= 0) processes_[count_++] = {static_cast<pid_t>(pid), parent};
    }
  }
  ::close(proc);
  std::sort(processes_, processes_ + count_,
            [](const Process& a, const Process& b) { return a.pid < b.pid; });
}

bool ProcessTable::Descends(std::size_t index, pid_t root) const {
  for (int depth = 0; depth < kDeepestDescent && index < count_; ++depth) {
    pid_t parent = processes_[index].parent;
    if (parent == root) return true;
    if (parent <= 1) return false;
    index = IndexOf(parent);
  }
  return false;
}

std::size_t ProcessTable::IndexOf(pid_t pid) const {
  const Process* found =
      std::lower_bound(processes_, processes_ + count_, pid,
                       [](const Process& process, pid_t wanted) { return process.pid < wanted; });
  return found != processes_ + count_ && found->pid == pid
             ? static_cast<std::size_t>(found - processes_)
             : count_;
}

void EndDescendants(ProcessTable& table, std::chrono::milliseconds grace, int reportFd,
                    const char* who) {
  pid_t self = ::getpid();
  std::size_t count = table.FindDescendants(self);
  if (count == 0) return;
  SignalAndWait(table, count, {SIGTERM, SIGHUP, SIGCONT}, static_cast<int>(grace.count()), reportFd,
                who, "ended");
  for (int round = 0; round < kKillRounds; ++round) {
    count = table.FindDescendants(self);
    if (count == 0) return;
    SignalAndWait(table, count, {SIGKILL}, kKillWaitMilliseconds, reportFd, who, "killed");
  }
}

void AwaitEnd(pid_t pid, std::chrono::milliseconds limit) {
  int fd = ::pidfd_open(pid, 0);
  if (fd < 0) return;  // it has gone
  pollfd ended{fd, POLLIN, 0};
  long deadline = MonotonicMilliseconds() + limit.count();
  for (long wait = limit.count(); wait > 0; wait = deadline - MonotonicMilliseconds()) {
    if (::poll(&ended, 1, static_cast<int>(wait)) >= 0 || errno != EINTR) break;
  }
  ::close(fd);
}

void CollectEndedChildren() {
  while (::waitpid(-1, nullptr, WNOHANG) > 0) {
  }
}

}  // namespace pc

#include "processes/descendant_processes.hpp"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

namespace pc {
namespace {

using namespace std::chrono_literals;

// Runs `holder` in a child that is the subreaper of what it starts, as a session's holder is;
// gives what the holder wrote to the descriptor it is handed, and its exit status.
struct HolderRun {
  std::string report;
  int status = -1;
};

HolderRun RunHolder(int (*holder)(int reportFd)) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    ::_exit(holder(pipeFds[1]));
  }
  ::close(pipeFds[1]);
  HolderRun run;
  char buffer[512];
  ssize_t n;
  while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) run.report.append(buffer, n);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
  return run;
}

pid_t StartShell(const char* script) {
  pid_t pid = ::fork();
  if (pid == 0) {
    ::execl("/bin/sh", "sh", "-c", script, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether the three processes below stand as meant: two sleeps, and a shell that has stopped.
bool AllInPlace(ProcessTable& table) {
  std::size_t count = table.FindDescendants(::getpid());
  if (count != 3) return false;
  int sleeping = 0, stopped = 0;
  for (std::size_t i = 0; i < count; ++i) {
    std::string proc = "/proc/" + std::to_string(table.Descendant(i));
    std::string stat = FileText(proc + "/stat");
    std::size_t close = stat.rfind(')');
    if (FileText(proc + "/comm") == "sleep\n") ++sleeping;
    if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'T') ++stopped;
  }
  return sleeping == 2 && stopped == 1;
}

// A daemon whose parent has ended (in a session of its own), a program that ignores SIGTERM
// and SIGHUP, and a stopped one: all of them end, each named; the holder is left with none.
int HolderOfStubbornProcesses(int reportFd) {
  StartShell("setsid sleep 301 </dev/null >/dev/null 2>&1 &");
  StartShell("trap '' TERM HUP; exec sleep 302");
  StartShell("kill -STOP $$; exec sleep 303");
  static ProcessTable table;
  for (int tries = 0; tries < 500 && !AllInPlace(table); ++tries) {
    CollectEndedChildren();  // the daemon's parent, which ends at once
    ::usleep(10000);
  }
  if (!AllInPlace(table)) return 1;
  EndDescendants(table, 200ms, reportFd, "holder");
  CollectEndedChildren();
  return table.FindDescendants(::getpid()) == 0 ? 0 : 2;
}

TEST(DescendantProcessesTest, EndsEveryProcessBelowTheHolderAndNamesEach) {
  HolderRun run = RunHolder(HolderOfStubbornProcesses);
  EXPECT_EQ(run.status, 0) << run.report;
  // Each once as it is ended; the one that ignores SIGTERM once more as it is killed.
  auto count = [&](const std::string& text) {
    std::size_t found = 0;
    for (std::size_t at = run.report.find(text); at != std::string::npos;
         at = run.report.find(text, at + 1)) {
      ++found;
    }
    return found;
  };
  EXPECT_EQ(count("holder: ended process "), 3U) << run.report;
  EXPECT_EQ(count("holder: killed process "), 1U) << run.report;
  EXPECT_EQ(count(" (sleep)\r\n"), 3U) << run.report;
  EXPECT_EQ(count(" (sh)\r\n"), 1U) << run.report;
}

int HolderOfNothing(int reportFd) {
  static ProcessTable table;
  EndDescendants(table, 200ms, reportFd, "holder");
  return table.FindDescendants(::getpid()) == 0 ? 0 : 1;
}

TEST(DescendantProcessesTest, AHolderWithNothingBelowItSaysNothing) {
  HolderRun run = RunHolder(HolderOfNothing);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.report, "");
}

}  // namespace
}  // namespace pc

// A generated batch file, started with a generated command line (the bytes before the first
// NUL, after "T", the batch's name), on a scratch machine whose
// drives are temporary directories: the command processor's line parser, labels, IF, FOR,
// %-expansion and redirection on any bytes. It must not crash, and no file outside the drives
// may change, whether reached by "..", a symbolic link on a drive, or a host path. No host
// program ever starts: the kernel refuses this process every new process and program.

#include <linux/filter.h>
#include <linux/sched.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>

#include "command/break_signal.hpp"
#include "command/processor.hpp"
#include "support/buffer_console.hpp"
#include "support/test_machine.hpp"

namespace {

namespace fs = std::filesystem;

void Require(bool condition) {
  if (!condition) std::abort();
}

// execve fails with EPERM, and so do fork, vfork and clone without CLONE_VM (which threads and
// the leak checker's tracer use); clone3, whose flags a filter cannot see, says it does not
// exist, so the C library falls back to clone.
void ForbidNewProcesses() {
  constexpr std::uint32_t kRefuse = SECCOMP_RET_ERRNO | EPERM;
  constexpr std::uint32_t kUnknown = SECCOMP_RET_ERRNO | ENOSYS;
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      /* 1 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_fork, 7, 0),
      /* 2 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_vfork, 6, 0),
      /* 3 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_execve, 5, 0),
      /* 4 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_execveat, 4, 0),
      /* 5 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_clone3, 5, 0),
      /* 6 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_clone, 0, 5),
      /* 7 */ BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
      /* 8 */ BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, CLONE_VM, 3, 0),
      /* 9 */ BPF_STMT(BPF_RET | BPF_K, kRefuse),
      /* 10 */ BPF_STMT(BPF_RET | BPF_K, kRefuse),
      /* 11 */ BPF_STMT(BPF_RET | BPF_K, kUnknown),
      /* 12 */ BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  Require(::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0);
  Require(::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0);
}

// A batch file that loops for ever is ended as an operator would end it: Ctrl+C (SIGINT, which
// the processor notes) every twentieth of a second once it has run for a tenth.
class BreakTimer {
 public:
  BreakTimer() {
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGINT;
    Require(::timer_create(CLOCK_MONOTONIC, &event, &timer_) == 0);
    itimerspec when{{0, 50'000'000}, {0, 100'000'000}};
    Require(::timer_settime(timer_, 0, &when, nullptr) == 0);
  }
  ~BreakTimer() {
    ::timer_delete(timer_);
    command::TakeBreak();  // a break that came too late is no break for the next run
  }
  BreakTimer(const BreakTimer&) = delete;
  BreakTimer& operator=(const BreakTimer&) = delete;

 private:
  timer_t timer_{};
};

// Every entry under `root` but inside the drives, with what a change would alter.
using Snapshot = std::map<fs::path, std::tuple<int, std::uintmax_t, fs::file_time_type>>;

Snapshot Outside(const fs::path& root, const testing_machine::TestMachine& machine) {
  Snapshot snapshot;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const fs::path& path = it->path();
    bool isDrive = false;
    for (int drive = 1; drive <= 3; ++drive) isDrive |= path == machine.DriveDirectory(drive);
    if (isDrive) {
      it.disable_recursion_pending();
      continue;
    }
    fs::file_status status = it->symlink_status();
    std::uintmax_t size = fs::is_regular_file(status) ? it->file_size() : 0;
    snapshot[path] = {static_cast<int>(status.type()), size,
                      fs::is_symlink(status) ? fs::file_time_type() : it->last_write_time()};
  }
  return snapshot;
}

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Some files on the drives, and beside them the files no batch may reach, with links from a
// drive to them.
void Furnish(testing_machine::TestMachine& machine, const fs::path& outside) {
  fs::path c = machine.DriveDirectory(3);
  Write(c / "SECOND.BAT", "ECHO in second %1\r\nIF EXIST %1 TYPE %1\r\n");
  Write(c / "DATA.TXT", "some data\r\n");
  Write(c / "SUB" / "NOTE.TXT", "a note\r\n");
  Write(machine.DriveDirectory(1) / "A.TXT", "on A\r\n");
  Write(outside / "KEEP.TXT", "outside the drives\r\n");
  fs::create_symlink(outside, c / "OUT");
  fs::create_symlink(outside / "KEEP.TXT", c / "KEEP.TXT");
}

command::DosEnvironment Environment() {
  command::DosEnvironment environment;
  environment.Set("COMSPEC", "C:\\COMMAND.COM");
  environment.Set("PATH", "C:\\SUB;A:\\");
  environment.hostPath = "/usr/bin:/bin";
  return environment;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ForbidNewProcesses();
  command::InstallBreakHandler();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The command line that starts the batch, up to the first NUL; the batch file after it.
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::size_t nul = std::min(bytes.find('\0'), bytes.size());
  std::string line = bytes.substr(0, nul);
  std::string batch = bytes.substr(std::min(nul + 1, bytes.size()));

  static const fs::path start = fs::current_path();
  testing_machine::TestMachine machine;
  fs::path outside = machine.root() / "outside";
  Furnish(machine, outside);
  Write(machine.DriveDirectory(3) / "T.BAT", batch);
  // A host path taken as relative would land beside the drives.
  fs::current_path(outside);
  Snapshot before = Outside(machine.root(), machine);

  testing_machine::BufferConsole console;
  command::ProcessorState state{machine.machine().drives, Environment(), console, machine.clock()};
  command::Processor processor(state);
  {
    BreakTimer timer;
    processor.Execute("T" + line);
  }
  fs::current_path(start);
  Require(Outside(machine.root(), machine) == before);
  return 0;
}

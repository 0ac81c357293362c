// What running a host program on a pseudo-terminal costs beside running it directly: the time
// of a program that exits at once, and the time of one that writes 10 MB to its screen (the
// output thrown away) beside the same program writing to /dev/null and writing directly to a
// terminal (a pseudo-terminal read as fast as it comes). Medians of many runs.
//
//   cmake --build build/release --target pseudo_terminal_bench &&
//   build/release/pseudo_terminal_bench

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

#include "processes/pseudo_terminal.hpp"
#include "processes/pseudo_terminal_run.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double MedianMilliseconds(int runs, const std::function<void()>& run) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    Clock::time_point start = Clock::now();
    run();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main() {
  // The real terminal of the runs: a pseudo-terminal whose keyboard nobody uses.
  pc::PseudoTerminal real = pc::OpenPseudoTerminal(nullptr, 25, 80);
  auto discard = [](std::string_view) {};

  pc::HostProgram exitsAtOnce{"/bin/true", {"true"}, {}, "/"};
  exitsAtOnce.terminalFd = real.slave.get();
  double direct = MedianMilliseconds(500, [&] { pc::RunHostProgram(exitsAtOnce); });
  double onPty = MedianMilliseconds(
      500, [&] { pc::RunOnPseudoTerminal(exitsAtOnce, real.slave.get(), discard); });
  std::printf("/bin/true: direct %.3f ms, on a pseudo-terminal %.3f ms, added %.3f ms\n", direct,
              onPty, onPty - direct);

  pc::HostProgram writes10Mb{
      "/bin/sh", {"sh", "-c", "head -c 10000000 /dev/zero | tr '\\0' x | fold"}, {}, "/"};
  writes10Mb.terminalFd = real.slave.get();
  double onPtyWriting = MedianMilliseconds(
      11, [&] { pc::RunOnPseudoTerminal(writes10Mb, real.slave.get(), discard); });
  int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  writes10Mb.outputFd = devNull;
  double toDevNull = MedianMilliseconds(11, [&] { pc::RunHostProgram(writes10Mb); });
  pc::PseudoTerminal shown = pc::OpenPseudoTerminal(nullptr, 25, 80);
  std::thread reader([&shown] {
    std::vector<char> buffer(65536);
    pollfd fd{shown.master.get(), POLLIN, 0};
    while (::poll(&fd, 1, 1000) > 0) {
      [[maybe_unused]] ssize_t n = ::read(shown.master.get(), buffer.data(), buffer.size());
    }
  });
  writes10Mb.outputFd = shown.slave.get();
  double toTerminal = MedianMilliseconds(11, [&] { pc::RunHostProgram(writes10Mb); });
  reader.join();
  std::printf(
      "10 MB: to /dev/null %.1f ms, directly to a terminal %.1f ms, on a pseudo-terminal %.1f ms;"
      " ratios %.2f and %.2f\n",
      toDevNull, toTerminal, onPtyWriting, onPtyWriting / toDevNull, onPtyWriting / toTerminal);
}

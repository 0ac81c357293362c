// telo, the message utility of the emulated PC.

#include <unistd.h>

#include <string>
#include <vector>

#include "base/clock.hpp"
#include "base/guarded_main.hpp"
#include "base/standard_streams.hpp"
#include "home/machine_home.hpp"
#include "telo/reader_wait.hpp"
#include "telo/telo_command.hpp"

// Gives RunTelo what it needs from the process: arguments, machine home, clock, output streams and
// a way to wait for the reader. The home is looked up inside the guard, so an exception there ends
// with kExitRefused.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return pc::GuardedMain("telo", telo::kExitRefused, [&] {
    pc::SystemClock clock;
    auto awaitReader = [](std::ostream& prompt) {
      telo::AwaitReader(STDIN_FILENO, prompt, telo::kReaderWaitLimit);
    };
    return telo::RunTelo(args, pc::MachineHome::FromEnvironment(), clock, pc::StandardOutput(),
                         pc::StandardError(), awaitReader);
  });
}

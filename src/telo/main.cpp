// telo, the message utility of the emulated PC.

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "pc/clock.hpp"
#include "pc/machine_home.hpp"
#include "telo/telo_command.hpp"

// Runs one telo command on the machine home the environment names and exits with its result; a
// failure to find that home is reported here and gives kExitRefused.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    pc::SystemClock clock;
    return telo::RunTelo(args, pc::MachineHome::FromEnvironment(), clock, std::cout, std::cerr);
  } catch (const std::exception& noHome) {
    std::cerr << "telo: " << noHome.what() << "\n";
    return telo::kExitRefused;
  }
}

// kipa, the resident loader of the emulated PC.

#include <iostream>
#include <string>
#include <vector>

#include "kipa/kipa_command.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return kipa::RunKipa(args, std::cout, std::cerr);
}

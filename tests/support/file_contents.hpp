#pragma once
// Small helpers the tests of files share: a host file's bytes, and the run-time failure that
// an operation raised.

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "dos/run_error.hpp"

namespace testing_machine {

// The whole file, byte for byte; empty when it cannot be read.
inline std::string FileContents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The error number of the RunError that `operation` raised, or 0 when it raised none.
inline int RunErrorOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const dos::RunError& error) {
    return error.errorNumber();
  }
  return 0;
}

}  // namespace testing_machine

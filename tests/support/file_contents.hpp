#pragma once
// Small helpers the tests of files share: a host file's bytes, DOS text, and the run-time
// failure that an operation raised.

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "dos/run_error.hpp"

namespace testing_machine {

// The whole file, byte for byte; empty when it cannot be read.
inline std::string FileContents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// DOS text: each line ended by CR LF.
inline std::string DosLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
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

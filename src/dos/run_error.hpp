#pragma once
// A run-time failure of one of the shell's operations, with its error number: the numbers the
// error trap reports (5 illegal function call, 53 file not found, 61 disk full, 70 disk
// write-protected, 71 disk not ready, 72 disk media error, ...; 200..202 raised by the shell when
// a DOS service fails).

#include <stdexcept>
#include <string>

namespace dos {

class RunError : public std::runtime_error {
 public:
  explicit RunError(int errorNumber, const std::string& what = {})
      : std::runtime_error(what.empty() ? "run-time failure " + std::to_string(errorNumber) : what),
        errorNumber_(errorNumber) {}
  int errorNumber() const { return errorNumber_; }

 private:
  int errorNumber_;
};

constexpr int kIllegalFunctionCall = 5;

}  // namespace dos

#pragma once
// A run-time failure of one of the shell's operations, with its error number: the numbers the
// error trap reports (5 illegal function call, 53 file not found, 61 disk full, 70 disk
// write-protected, 71 disk not ready, 72 disk media error, ...), and 200..202, which the shell
// raises itself when a DOS service fails.

#include <stdexcept>
#include <string>

namespace dos {

constexpr int kIllegalFunctionCall = 5;
constexpr int kEnvironmentStringNotFound = 200;
constexpr int kDirectoryFunctionFailed = 201;
constexpr int kFindFailed = 202;

class RunError : public std::runtime_error {
 public:
  explicit RunError(int errorNumber, const std::string& what = {})
      : std::runtime_error(what.empty() ? "run-time failure " + std::to_string(errorNumber) : what),
        errorNumber_(errorNumber) {}

  // Neither location variable was found; `name` is the last one looked up, with its "=".
  static RunError EnvironmentStringNotFound(const std::string& name) {
    RunError error(kEnvironmentStringNotFound, "environment string " + name + " not found");
    error.environmentName_ = name;
    return error;
  }
  static RunError DirectoryFunctionFailed(int resultCode, int functionNumber) {
    RunError error(kDirectoryFunctionFailed, "directory function failed");
    error.resultCode_ = resultCode;
    error.functionNumber_ = functionNumber;
    return error;
  }
  static RunError FindFailed(int resultCode) {
    RunError error(kFindFailed, "directory search failed");
    error.resultCode_ = resultCode;
    return error;
  }

  int errorNumber() const { return errorNumber_; }
  const std::string& environmentName() const { return environmentName_; }
  int resultCode() const { return resultCode_; }
  int functionNumber() const { return functionNumber_; }

 private:
  int errorNumber_;
  std::string environmentName_;
  int resultCode_ = 0;
  int functionNumber_ = 0;
};

}  // namespace dos

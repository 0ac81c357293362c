#include "base/guarded_main.hpp"

#include <cstdio>
#include <exception>
#include <string>

namespace pc {

int GuardedMain(std::string_view program, int failureStatus, const std::function<int()>& run) {
  std::string name(program);
  try {
    return run();
  } catch (const std::exception& error) {
    // A machine home or terminal that cannot be used, or a host failure.
    std::fprintf(stderr, "%s: %s\n", name.c_str(), error.what());
  } catch (...) {
    std::fprintf(stderr, "%s: stopped by an unexpected internal failure\n", name.c_str());
  }
  return failureStatus;
}

}  // namespace pc

#include "command/nesting_depth.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace command {

int NestingDepth(const char* inherited) {
  if (inherited == nullptr) return 1;
  int parent = 0;
  const char* end = inherited + std::strlen(inherited);
  auto [stop, error] = std::from_chars(inherited, end, parent);
  if (error != std::errc() || stop != end || parent < 1) return 1;
  // A parent at the limit has a child beyond it; larger values need not be counted further.
  return parent < kMaxNestingDepth ? parent + 1 : kMaxNestingDepth + 1;
}

bool NestedTooDeeply() {
  int depth = NestingDepth(std::getenv(kNestingDepthVariable));
  if (depth > kMaxNestingDepth) {
    std::fputs("Program too big to fit in memory\r\n", stdout);
    std::fflush(stdout);
    return true;
  }
  ::setenv(kNestingDepthVariable, std::to_string(depth).c_str(), 1);
  return false;
}

}  // namespace command

#pragma once
// Raised by an operation that this build of the shell does not have yet; the run ends with a
// console line that names it.

#include <stdexcept>
#include <string>

namespace core {

class NotYetAvailable : public std::runtime_error {
 public:
  explicit NotYetAvailable(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace core

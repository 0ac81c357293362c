#include "checks/validate_spec.hpp"

#include "core/not_yet_available.hpp"

namespace checks {

SpecParts ValidateSpec(std::string_view, const SpecContext&) {
  throw core::NotYetAvailable("checking a file specification");
}

const SpecParts& ValidateSpec(core::Shell& shell, std::string_view) {
  throw core::NotYetAvailable("checking a file specification");
  return shell.specParts;
}

int FindDelimiter(std::string_view) { return 0; }
NamePart CheckNamePart(std::string_view, bool) { return {}; }
std::string StripTrailingBackslash(std::string_view path) { return std::string(path); }

}  // namespace checks

#pragma once
// The command processor's environment: NAME=value strings in their order, as DOS keeps them.
// Names are stored as SET gives them (upper case); lookups compare names without regard to
// case. Started inside a session, the DOS PATH is taken from DARO_DOS_PATH (see pc/session.hpp)
// and given back under that name to every child, whose PATH is the host's.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace command {

class DosEnvironment {
 public:
  // This process's environment, PATH being the DOS one (from DARO_DOS_PATH); the host's
  // search path is kept apart for the children.
  static DosEnvironment FromProcess();

  std::optional<std::string> Get(std::string_view name) const;
  // Sets or replaces; an empty value removes the variable.
  void Set(std::string_view name, std::string_view value);
  const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

  // NAME=value strings for a host program: PATH the host's search path, the DOS PATH as
  // DARO_DOS_PATH.
  std::vector<std::string> ForChild() const;

  std::string hostPath;  // the host's PATH, for the children

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace command

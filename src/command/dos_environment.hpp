#pragma once
// The command processor's environment: NAME=value strings in their order, as DOS keeps them.
// Names are stored as SET gives them (upper case); lookups compare names without regard to
// case. Started inside a session, the DOS PATH is taken from DARO_DOS_PATH (see pc/session.hpp)
// and given back under that name to every child, whose PATH is the host's.
//
// The variables whose names begin with DARO_ (DARO_HOME, DARO_SESSION, ...) belong to the
// machine, not to DOS: they tell the programs of a session which machine they run on and that
// they run inside a session. SET neither shows nor changes them, so an operator at a DOS prompt
// cannot step out of the session; every child gets them as this process got them.
//
// DOS keeps its variables in a block of fixed size: a change that would make them need more
// than kSize bytes is refused and changes nothing.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace command {

class DosEnvironment {
 public:
  // The largest environment DOS keeps: its NAME=value strings, each ended by a NUL, and the
  // NUL that ends them all.
  static constexpr std::size_t kSize = 32768;

  enum class SetOutcome {
    kDone,
    kOutOfSpace,       // nothing changed: the variables would not fit in kSize bytes
    kMachineVariable,  // nothing changed: the name is one of the machine's (DARO_...)
  };

  // This process's environment, PATH being the DOS one (from DARO_DOS_PATH); the host's
  // search path and the machine's variables are kept apart for the children.
  static DosEnvironment FromProcess();
  // Whether `name` is one of the machine's variables rather than a DOS one.
  static bool IsMachineVariable(std::string_view name);

  std::optional<std::string> Get(std::string_view name) const;
  // Sets or replaces; an empty value removes the variable. A change that does not make the
  // variables longer always fits, so an environment inherited larger than kSize can shrink.
  SetOutcome Set(std::string_view name, std::string_view value);
  const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }
  // The bytes the DOS variables take in the environment block (see kSize).
  std::size_t Size() const;

  // NAME=value strings for a host program: PATH the host's search path, the DOS PATH as
  // DARO_DOS_PATH, and the machine's variables.
  std::vector<std::string> ForChild() const;

  std::string hostPath;                       // the host's PATH, for the children
  std::vector<std::string> machineVariables;  // NAME=value, for the children

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace command

#pragma once
// The command processor's environment: NAME=value strings in their order, as DOS keeps them.
// Names are stored as SET gives them (upper case); lookups compare names without regard to
// case. Started inside a session, the DOS PATH is taken from DARO_DOS_PATH (see pc/session.hpp)
// and given back under that name to every child, whose PATH is the host's.
//
// A session's programs inherit the host's variables too (HOME, TERM, LANG, LC_*, TZ, ...).
// They are not DOS ones: SET neither shows them nor counts them against kSize. A program the
// processor starts gets them all, as its shell would have given them, with the DOS variables
// over them: the processor cannot know what a host program needs (a terminal editor its
// TERMINFO, a test its faketime preload), and DOS programs look up only their own names.
// Which variables are DOS ones the session records in DARO_DOS_NAMES (see pc/session.hpp);
// a processor started without that record takes all it inherited as DOS variables.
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

  // NAME=value strings for a host program: the DOS variables (the DOS PATH as
  // DARO_DOS_PATH) and their names, the host's variables that no DOS one replaces, PATH the
  // host's search path, and the machine's variables.
  std::vector<std::string> ForChild() const;

  std::string hostPath;                       // the host's PATH, for the children
  std::vector<std::string> hostVariables;     // NAME=value, for the children
  std::vector<std::string> machineVariables;  // NAME=value, for the children

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace command

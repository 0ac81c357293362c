#include "checks/locate_program.hpp"

#include "core/not_yet_available.hpp"

namespace checks {

int LocateProgram(core::Shell&, const std::string& key, const std::string&) {
  throw core::NotYetAvailable("locating a program through " + key + "SPEC=");
}

}  // namespace checks

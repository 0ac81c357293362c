#include "checks/locate_program.hpp"

#include "core/not_yet_available.hpp"

namespace checks {

int LocateProgram(core::Shell&, const std::string& key, const std::string&) {
  throw core::NotYetAvailable("locating a program through E" + key + "SPEC= or " + key + "SPEC=");
}

}  // namespace checks

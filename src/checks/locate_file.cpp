#include "checks/locate_file.hpp"

#include "core/not_yet_available.hpp"

namespace checks {

int LocateFile(core::Shell&, std::string_view) { throw core::NotYetAvailable("locating a file"); }
int LocateFile(core::Shell&) { throw core::NotYetAvailable("locating a file"); }

}  // namespace checks

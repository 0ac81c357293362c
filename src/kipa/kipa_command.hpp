#pragma once
// The kipa command line: one subcommand per word, each a function of its own.

#include <iosfwd>
#include <string>
#include <vector>

#include "loader/mount.hpp"

namespace kipa {

constexpr int kExitRefused = 1;  // one line on stderr says why; in a session, kExitSkipJob
using loader::kExitUsage;

// Runs kipa with the arguments after the program name; returns the exit status.
int RunKipa(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kipa

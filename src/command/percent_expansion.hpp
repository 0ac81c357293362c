#pragma once
// The replacements in a line of a batch file before it runs: %0..%9 by the batch file's
// parameters, %% by one %, %NAME% by the value of the environment variable NAME.

#include <string>
#include <string_view>
#include <vector>

#include "command/dos_environment.hpp"

namespace command {

// `parameters[0]` is the batch file's name as it was given, the others its parameters; one
// that is missing and a variable that is not set are replaced by nothing. A lone % that
// starts neither form is dropped.
std::string ExpandPercents(std::string_view line, const std::vector<std::string>& parameters,
                           const DosEnvironment& environment);

}  // namespace command

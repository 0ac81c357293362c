#pragma once
// The conventions every program keeps on its command line, as users of any terminal program
// expect them: --help (or -h) prints the usage on stdout, --version the program's name and
// version, and an argument the program does not know is named in one line, followed by the
// usage, on stderr, with the exit status of a usage error.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace pc {

constexpr int kExitUsageError = 2;

// The version of the programs, the project's own.
std::string_view ProgramVersion();

// Answers a first argument of --help, -h or --version on `out` and gives the exit status 0;
// nothing for any other argument.
std::optional<int> AnswerStandardOption(std::string_view program, std::string_view argument,
                                        std::string_view usage, std::ostream& out);

// "unknown option '--x'" for a word that begins with '-', else "unknown command 'x'".
std::string UnknownArgument(std::string_view argument);

// "program: why" and the usage on `err`; gives the exit status of a usage error.
int RefuseUsage(std::string_view program, std::string_view why, std::string_view usage,
                std::ostream& err);

}  // namespace pc

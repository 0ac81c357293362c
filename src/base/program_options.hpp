#pragma once
// The conventions every program keeps on its command line, as users of any terminal program
// expect them: --help (or -h) prints the usage on stdout, --version the program's name and
// version, and an argument the program does not know is named in one line, followed by the
// usage, on stderr, with the exit status of a usage error.

#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "base/program_arguments.hpp"

namespace pc {

constexpr int kExitUsageError = 2;

// The option of a program (not of its commands) that asks for its version.
inline constexpr OptionSpec kVersionOption{"version", ""};

// The version of the programs, the project's own.
std::string_view ProgramVersion();

// Answers --help (the usage) or --version on `out` and gives the exit status 0; nothing when
// neither was given.
std::optional<int> AnswerStandardOptions(std::string_view program,
                                         const ProgramArguments& arguments, std::string_view usage,
                                         std::ostream& out);

// The usage text of the forms a command line may take, each of one or more lines: "usage: "
// before the first line and a margin as wide before every other.
std::string UsageText(std::initializer_list<std::string_view> forms);

// One command of a program that has several (kipa log, telo add).
struct CommandSpec {
  std::string_view name;
  std::string_view forms;  // its lines of the program's usage, as UsageText takes them
  std::span<const OptionSpec> options;
  OptionPlace place = OptionPlace::kAnywhere;
};

// The command that the first of `operands` names, in any case (DOS hands the words over in
// capitals). A UsageError says `needed` when there is no operand, or names an unknown command.
const CommandSpec& NamedCommand(std::span<const CommandSpec> commands,
                                std::span<const std::string> operands, std::string_view needed);

// Runs `command` of `program` on `words`, the words behind its name: reads them, and answers
// --help with `usage` on `out` or gives them to `run`. A UsageError, of the reading or of
// `run`, is refused as "program: command: why" above the usage.
int RunCommand(std::string_view program, const CommandSpec& command, std::string_view usage,
               std::span<const std::string> words, std::ostream& out, std::ostream& err,
               const std::function<int(const ProgramArguments&)>& run);

// "unknown option '--x'" for a word that begins with '-', else "unknown command 'x'".
std::string UnknownArgument(std::string_view argument);

// "program: why" and the usage on `err`; gives the exit status of a usage error.
int RefuseUsage(std::string_view program, std::string_view why, std::string_view usage,
                std::ostream& err);

}  // namespace pc

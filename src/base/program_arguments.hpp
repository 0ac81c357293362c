#pragma once
// Reading the arguments of a program, or of one of its commands, as GNU programs take them
// (getopt_long): an option's value as --name=value or as the next word, a unique abbreviation
// of a name, -- ending the options, and --help (or -h) known everywhere. Whether options may
// stand among the operands too is the caller's choice: not where the words behind the first
// operand are its own (a command and its arguments, a message's text).
//
// getopt_long keeps its place in globals: arguments are read by one thread at a time.

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

struct OptionSpec {
  std::string_view name;   // without the leading "--"
  std::string_view value;  // what it takes, as a refusal names it ("a NAME"); empty for a flag
};

enum class OptionPlace {
  kAnywhere,        // before, between or behind the operands
  kBeforeOperands,  // the first operand ends the options
};

struct ProgramArguments {
  bool help = false;  // --help or -h; nothing behind it was read
  std::map<std::string, std::string, std::less<>> options;  // by name; a flag's value is ""
  std::vector<std::string> operands;

  bool Has(std::string_view name) const { return options.contains(name); }
  std::optional<std::string> Value(std::string_view name) const;
};

// Arguments that the program refuses, and why ("unknown option '--x'").
struct UsageError {
  std::string why;
};

// Reads `words` (without the program's name) against `options`. Throws UsageError for an
// unknown option, a missing value, a value given to a flag, or an option given twice.
ProgramArguments ReadArguments(std::span<const std::string> words,
                               std::span<const OptionSpec> options, OptionPlace place);

}  // namespace pc

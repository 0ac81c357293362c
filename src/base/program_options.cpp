/*
 * Carries out the command-line conventions the programs share: answering help and version, laying
 * out the usage, choosing a command and refusing bad arguments. NamedCommand picks a command by
 * the first operand; RunCommand reads the words behind it and passes them to the caller's
 * function. Refusals travel as UsageError: RunCommand turns those raised inside it into a message
 * and an exit status through RefuseUsage, while one from NamedCommand goes up to its caller.
 */
#include "base/program_options.hpp"

#include <algorithm>
#include <cctype>

namespace pc {

std::string_view ProgramVersion() {
  return DARO_VERSION;  // from the build, which takes it from the project's version
}

std::optional<int> AnswerStandardOptions(std::string_view program,
                                         const ProgramArguments& arguments, std::string_view usage,
                                         std::ostream& out) {
  if (arguments.help) {
    out << usage << std::flush;
    return 0;
  }
  // Found only if the caller put kVersionOption among the options it had read.
  if (arguments.Has(kVersionOption.name)) {
    out << program << ' ' << ProgramVersion() << '\n' << std::flush;
    return 0;
  }
  return std::nullopt;
}

std::string UsageText(std::initializer_list<std::string_view> forms) {
  constexpr std::string_view kFirst = "usage: ";
  const std::string margin(kFirst.size(), ' ');
  std::string text;
  for (std::string_view form : forms) {
    for (std::size_t start = 0; start < form.size();) {
      std::size_t end = form.find('\n', start);
      // Each line keeps its own newline and none is added, so a form has to end with one for the
      // next form to start on a fresh line.
      end = end == std::string_view::npos ? form.size() : end + 1;
      text += text.empty() ? kFirst : margin;
      text += form.substr(start, end - start);
      start = end;
    }
  }
  return text;
}

// The result refers into `commands`, so that array must outlive its use.
const CommandSpec& NamedCommand(std::span<const CommandSpec> commands,
                                std::span<const std::string> operands, std::string_view needed) {
  if (operands.empty()) throw UsageError{std::string(needed)};
  auto sameLetters = [](char a, char b) {
    // std::tolower is undefined for negative values other than EOF, which a plain char above 0x7F
    // can be.
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  };
  for (const CommandSpec& command : commands) {
    if (std::ranges::equal(operands.front(), command.name, sameLetters)) return command;
  }
  throw UsageError{UnknownArgument(operands.front())};
}

int RunCommand(std::string_view program, const CommandSpec& command, std::string_view usage,
               std::span<const std::string> words, std::ostream& out, std::ostream& err,
               const std::function<int(const ProgramArguments&)>& run) {
  try {
    ProgramArguments arguments = ReadArguments(words, command.options, command.place);
    if (arguments.help) {
      out << usage << std::flush;
      return 0;
    }
    // Called inside the try so that a UsageError from `run` is refused like one from the reading;
    // other exceptions pass through.
    return run(arguments);
  } catch (const UsageError& refused) {
    return RefuseUsage(program, std::string(command.name) + ": " + refused.why, usage, err);
  }
}

std::string UnknownArgument(std::string_view argument) {
  std::string kind = argument.starts_with('-') ? "option" : "command";
  return "unknown " + kind + " '" + std::string(argument) + "'";
}

int RefuseUsage(std::string_view program, std::string_view why, std::string_view usage,
                std::ostream& err) {
  err << program << ": " << why << '\n' << usage << std::flush;
  return kExitUsageError;
}

}  // namespace pc

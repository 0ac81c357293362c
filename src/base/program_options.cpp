#include "base/program_options.hpp"

namespace pc {

std::string_view ProgramVersion() {
  return DARO_VERSION;  // from the build, which takes it from the project's version
}

std::optional<int> AnswerStandardOption(std::string_view program, std::string_view argument,
                                        std::string_view usage, std::ostream& out) {
  if (argument == "--help" || argument == "-h") {
    out << usage << std::flush;
    return 0;
  }
  if (argument == "--version") {
    out << program << ' ' << ProgramVersion() << '\n' << std::flush;
    return 0;
  }
  return std::nullopt;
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

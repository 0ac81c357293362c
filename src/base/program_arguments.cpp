#include "base/program_arguments.hpp"

#include <getopt.h>

#include "base/program_options.hpp"

namespace pc {
namespace {

// getopt_long's code for `options[i]`, clear of every character a short option could be.
constexpr int kFirstOptionCode = 256;
constexpr int kHelpCode = 'h';

std::string Dashed(std::string_view name) {
  return "--" + std::string(name);
}

// The option behind a code that getopt_long gave, or nothing for --help and short options.
const OptionSpec* SpecOf(int code, std::span<const OptionSpec> options) {
  std::size_t index = static_cast<std::size_t>(code - kFirstOptionCode);
  return code >= kFirstOptionCode && index < options.size() ? &options[index] : nullptr;
}

// Why getopt_long stopped at `word`: it gives '?' with optopt the code of a known flag given a
// value, the letter of an unknown short option, or 0 for an unknown long one.
std::string Refusal(int optopt, const char* word, std::span<const OptionSpec> options) {
  if (optopt == kHelpCode) return "--help takes no value";
  if (const OptionSpec* spec = SpecOf(optopt, options)) {
    return Dashed(spec->name) + " takes no value";
  }
  if (optopt != 0) return UnknownArgument(std::string("-") + static_cast<char>(optopt));
  return UnknownArgument(word);
}

}  // namespace

std::optional<std::string> ProgramArguments::Value(std::string_view name) const {
  auto found = options.find(name);
  if (found == options.end()) return std::nullopt;
  return found->second;
}

ProgramArguments ReadArguments(std::span<const std::string> words,
                               std::span<const OptionSpec> options, OptionPlace place) {
  std::vector<std::string> names;
  names.reserve(options.size());  // their c_str() stay where they are
  std::vector<option> table{{"help", no_argument, nullptr, kHelpCode}};
  for (std::size_t i = 0; i < options.size(); ++i) {
    names.emplace_back(options[i].name);
    int takes = options[i].value.empty() ? no_argument : required_argument;
    table.push_back({names.back().c_str(), takes, nullptr, kFirstOptionCode + static_cast<int>(i)});
  }
  table.push_back({});
  // getopt_long permutes the words it is given: a copy of them, behind a name of the program.
  std::vector<std::string> argvWords{"program"};
  argvWords.insert(argvWords.end(), words.begin(), words.end());
  std::vector<char*> argv;
  for (std::string& word : argvWords) argv.push_back(word.data());
  argv.push_back(nullptr);
  int argc = static_cast<int>(argvWords.size());

  // "+" stops at the first operand; ":" tells a missing value apart from an unknown option.
  const char* shortOptions = place == OptionPlace::kBeforeOperands ? "+:h" : ":h";
  optind = 0;  // glibc's full restart, as on a fresh command line
  opterr = 0;  // the refusal is the program's own
  ProgramArguments parsed;
  for (int code;
       (code = getopt_long(argc, argv.data(), shortOptions, table.data(), nullptr)) != -1;) {
    if (code == kHelpCode) {
      parsed.help = true;
      return parsed;
    }
    if (code == '?') throw UsageError{Refusal(optopt, argv[optind - 1], options)};
    const OptionSpec* spec = SpecOf(code == ':' ? optopt : code, options);
    if (code == ':') throw UsageError{Dashed(spec->name) + " needs " + std::string(spec->value)};
    if (!parsed.options.emplace(spec->name, optarg ? optarg : "").second) {
      throw UsageError{Dashed(spec->name) + " is given twice"};
    }
  }
  parsed.operands.assign(argv.begin() + optind, argv.begin() + argc);
  return parsed;
}

}  // namespace pc

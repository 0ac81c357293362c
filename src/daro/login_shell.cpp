#include "daro/login_shell.hpp"

#include "base/program_arguments.hpp"

namespace daro {

ShellCall TakeShellWords(std::vector<std::string>& words) {
  ShellCall call;
  auto word = words.begin();
  for (; word != words.end(); ++word) {
    if (*word == "-l" || *word == "--login") {
      call.login = true;
    } else if (*word == "-c") {
      if (++word == words.end()) throw pc::UsageError{"-c needs a COMMAND"};
      call.command = *word;
    } else {
      break;
    }
  }
  words.erase(words.begin(), word);
  return call;
}

bool StartsDaroItself(std::string_view command, const std::filesystem::path& ownExecutable) {
  if (command == "daro") return true;
  if (command.find('/') == std::string_view::npos) return false;
  std::error_code error;  // a path that leads nowhere is some other command
  return std::filesystem::equivalent(command, ownExecutable, error);
}

std::string HostCommandRefusal(std::string_view command) {
  return "'" + std::string(command) +
         "' refused: an account whose shell is DARO runs no host commands";
}

}  // namespace daro

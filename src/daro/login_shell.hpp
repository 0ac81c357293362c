#pragma once
// DARO as an account's login shell. login(1) and sshd start a login shell with a name that
// begins with '-' ("-daro"), su -l and scripts with -l; sshd (ssh host cmd, scp, sftp) and
// su -c hand it a host command with -c COMMAND. Such an account has DARO's session and
// nothing else: it runs no host command, except DARO itself, which is what sshd's ForceCommand
// /usr/bin/daro asks of the account's shell.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace daro {

struct ShellCall {
  bool login = false;                  // -l or --login
  std::optional<std::string> command;  // -c's
};

// Takes -l, --login and -c COMMAND from the front of `words`, where login programs put them.
// Throws pc::UsageError for -c without its command.
ShellCall TakeShellWords(std::vector<std::string>& words);

// Whether a command given with -c starts DARO itself: `daro`, or a path to `ownExecutable`.
bool StartsDaroItself(std::string_view command, const std::filesystem::path& ownExecutable);

// The one line that refuses a host command given with -c.
std::string HostCommandRefusal(std::string_view command);

}  // namespace daro

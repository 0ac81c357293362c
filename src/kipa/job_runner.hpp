#pragma once
// Starting the program that runs a job (the command processor for a batch file, the BASIC
// interpreter for a BASIC program) and waiting for it to end.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kipa {

struct ChildProgram {
  std::filesystem::path file;          // the host file executed
  std::vector<std::string> arguments;  // its argument vector, argv[0] first
  std::filesystem::path workingDirectory;
};

// Runs the program with this process's environment and returns its wait status. While it
// runs, Ctrl+C and Ctrl+\ are the child's alone. A child killed by a signal may have left
// the terminal in its own modes, so the modes of `terminalFd` (if it is a terminal) are put
// back then. Throws std::runtime_error, saying why, when the program cannot be started.
int RunChild(const ChildProgram& child, int terminalFd);

// The executable that a command name means along a search path such as $PATH; a name with
// a '/' stands for itself. Nothing when there is no such executable.
std::optional<std::filesystem::path> FindExecutable(const std::string& name,
                                                    const std::string& searchPath);

}  // namespace kipa

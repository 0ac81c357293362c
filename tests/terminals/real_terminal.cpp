#include "terminals/real_terminal.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/file_contents.hpp"

namespace terminals {
namespace {

using namespace std::chrono_literals;

constexpr int kRows = 25;
constexpr int kColumns = 80;

std::vector<std::string> WithEnvironment(const std::vector<std::string>& argv,
                                         const std::vector<std::string>& environment) {
  // env takes its options (-u NAME) before any NAME=value.
  std::vector<std::string> command = {"env"};
  for (const std::string& entry : environment) {
    if (entry.find('=') == std::string::npos) command.insert(command.end(), {"-u", entry});
  }
  for (const std::string& entry : environment) {
    if (entry.find('=') != std::string::npos) command.push_back(entry);
  }
  command.insert(command.end(), argv.begin(), argv.end());
  return command;
}

}  // namespace

std::string RunProgram(const std::vector<std::string>& argv) {
  int output[2];
  if (::pipe(output) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = ::fork();
  if (pid == 0) {
    int nothing = ::open("/dev/null", O_RDWR);
    ::dup2(nothing, 0);
    ::dup2(output[1], 1);
    ::close(output[0]);
    ::close(output[1]);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(output[1]);
  std::string text;
  char buffer[65536];
  ssize_t got;
  while ((got = ::read(output[0], buffer, sizeof buffer)) > 0) text.append(buffer, got);
  ::close(output[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(argv[0] + " " + (argv.size() > 1 ? argv[1] : "") + " failed");
  }
  return text;
}

// tmux

TmuxTerminal::~TmuxTerminal() {
  if (!started_) return;
  try {
    RunProgram(Command({"kill-server"}));
  } catch (const std::exception&) {
    // The server ended already with its last window.
  }
}

std::vector<std::string> TmuxTerminal::Command(std::vector<std::string> arguments) const {
  std::vector<std::string> command = {"tmux", "-S", (directory_.path() / "socket").string(), "-f",
                                      "/dev/null"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

void TmuxTerminal::Start(const std::vector<std::string>& argv,
                         const std::vector<std::string>& environment) {
  // The window is the pane alone: no status line takes a row of it. The pane stays when its
  // program ends, so that what it said last can be read.
  std::vector<std::string> command = Command({"start-server",
                                              ";",
                                              "set",
                                              "-g",
                                              "status",
                                              "off",
                                              ";",
                                              "set",
                                              "-g",
                                              "remain-on-exit",
                                              "on",
                                              ";",
                                              "new-session",
                                              "-d",
                                              "-x",
                                              std::to_string(kColumns),
                                              "-y",
                                              std::to_string(kRows),
                                              "-s",
                                              "matrix"});
  for (const std::string& arg : WithEnvironment(argv, environment)) command.push_back(arg);
  RunProgram(command);
  started_ = true;
}

void TmuxTerminal::Send(const std::string& bytes) {
  RunProgram(Command({"send-keys", "-t", "matrix", "-l", "--", bytes}));
}

ShownScreen TmuxTerminal::Capture() {
  return ParseSgrText(RunProgram(Command({"capture-pane", "-p", "-e", "-N", "-t", "matrix"})),
                      kRows, kColumns);
}

// GNU screen

std::vector<std::string> ScreenTerminal::Command(std::vector<std::string> arguments) const {
  // Its sockets in a directory of this test's own (mode 700, as screen wants it).
  std::vector<std::string> command = {
      "env", "SCREENDIR=" + (directory_.path() / "sockets").string(), "screen", "-S", "matrix"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

void ScreenTerminal::Start(const std::vector<std::string>& argv,
                           const std::vector<std::string>& environment) {
  std::filesystem::create_directory(directory_.path() / "sockets");
  std::filesystem::permissions(directory_.path() / "sockets", std::filesystem::perms::owner_all);
  std::filesystem::path configuration = directory_.path() / "screenrc";
  std::ofstream(configuration) << "defutf8 on\nstartup_message off\nterm screen\n";
  std::vector<std::string> command = Command({"-c", configuration.string(), "-U"});
  for (const std::string& arg : WithEnvironment(argv, environment)) command.push_back(arg);
  // screen draws on the pane as a terminal of tmux's own type.
  display_.Start(command, {"TERM=tmux-256color", "LANG=C.UTF-8"});
}

ShownScreen ScreenTerminal::Capture() {
  if (reading_ == Reading::kDisplay) return display_.Capture();
  std::filesystem::path file = directory_.path() / ("hardcopy." + std::to_string(++hardcopies_));
  RunProgram(Command({"-X", "hardcopy", file.string()}));
  // The session writes the file after the command has been handed over.
  for (int tries = 0; tries < 100 && !std::filesystem::exists(file); ++tries) {
    std::this_thread::sleep_for(10ms);
  }
  std::this_thread::sleep_for(20ms);
  std::string text = testing_machine::FileContents(file);
  std::filesystem::remove(file);
  return ParseByteText(text, kRows, kColumns);
}

}  // namespace terminals

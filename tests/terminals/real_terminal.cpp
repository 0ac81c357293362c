#include "terminals/real_terminal.hpp"

#include <fcntl.h>
#include <signal.h>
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

// Starts `argv` in the background, its stdin from /dev/null, its stdout (when `output` is
// given) into a pipe whose read end is returned there; its stderr is this process's when
// `showErrors`, else /dev/null.
pid_t Spawn(const std::vector<std::string>& argv, int* output, bool showErrors) {
  int pipeFds[2] = {-1, -1};
  if (output != nullptr && ::pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = ::fork();
  if (pid == 0) {
    int nothing = ::open("/dev/null", O_RDWR);
    ::dup2(nothing, 0);
    ::dup2(output != nullptr ? pipeFds[1] : nothing, 1);
    if (!showErrors) ::dup2(nothing, 2);
    if (output != nullptr) {
      ::close(pipeFds[0]);
      ::close(pipeFds[1]);
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  if (output != nullptr) {
    ::close(pipeFds[1]);
    *output = pipeFds[0];
  }
  return pid;
}

void End(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
}

bool WaitForFile(const std::filesystem::path& file) {
  for (int tries = 0; tries < 300; ++tries) {
    if (std::filesystem::exists(file)) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

}  // namespace

std::string RunProgram(const std::vector<std::string>& argv) {
  int output = -1;
  pid_t pid = Spawn(argv, &output, true);
  std::string text;
  char buffer[65536];
  ssize_t got;
  while ((got = ::read(output, buffer, sizeof buffer)) > 0) text.append(buffer, got);
  ::close(output);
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

ScreenTerminal::~ScreenTerminal() {
  try {
    RunProgram(Command({"-X", "quit"}));
  } catch (const std::exception&) {
    // It ended already, or never started.
  }
}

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
  // The session ends with its display, never left detached.
  std::ofstream(configuration) << "defutf8 on\nstartup_message off\nautodetach off\nterm screen\n";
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

// xterm

XtermTerminal::~XtermTerminal() {
  End(xterm_);
  End(server_);
}

void XtermTerminal::Start(const std::vector<std::string>& argv,
                          const std::vector<std::string>& environment) {
  // The server picks a free display and says which.
  int output = -1;
  server_ = Spawn({"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"},
                  &output, false);
  std::string number;
  char byte;
  while (::read(output, &byte, 1) == 1 && byte != '\n') number += byte;
  ::close(output);
  if (number.empty()) throw std::runtime_error("Xvfb did not start");
  display_ = ":" + number;

  std::filesystem::path device = directory_.path() / "device";
  std::filesystem::path printed = directory_.path() / "printed";
  std::vector<std::string> command = {
      "env", "DISPLAY=" + display_, "LANG=C.UTF-8", "xterm", "-geometry",
      std::to_string(kColumns) + "x" + std::to_string(kRows), "-u8",
      // Each print-out whole in a file of its own, once xterm has closed the pipe.
      "-xrm",
      "XTerm*printerCommand: cat > " + printed.string() + ".part && mv " + printed.string() +
          ".part " + printed.string(),
      "-xrm", "XTerm*printAttributes: 2", "-xrm", "XTerm*printerAutoClose: true", "-e", "sh", "-c",
      // The device's name is written whole before the file is there to be read.
      "tty > \"$0.part\" && mv \"$0.part\" \"$0\" && exec \"$@\"", device.string()};
  for (const std::string& arg : WithEnvironment(argv, environment)) command.push_back(arg);
  xterm_ = Spawn(command, nullptr, false);
  if (!WaitForFile(device)) throw std::runtime_error("xterm did not start");
  device_ = testing_machine::FileContents(device);
  while (!device_.empty() && device_.back() == '\n') device_.pop_back();
  // No window manager gives the focus: the pointer on the window does.
  Xdotool({"search", "--sync", "--class", "xterm", "mousemove", "--window", "%1", "20", "20"});
}

void XtermTerminal::Xdotool(std::vector<std::string> arguments) {
  std::vector<std::string> command = {"env", "DISPLAY=" + display_, "xdotool"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  RunProgram(command);
}

void XtermTerminal::Send(const std::string& bytes) {
  // The keys the matrix uses, by the names xterm knows them by.
  static const std::pair<const char*, const char*> kKeys[] = {
      {"\x1b[18~", "F7"},       {"\x1b[19~", "F8"},
      {"\x1b[21~", "F10"},      {"\x1b[19;2~", "shift+F8"},
      {"\x1b[19;3~", "alt+F8"}, {"\x1b[20;5~", "ctrl+F9"},
      {"\r", "Return"}};
  std::string text;
  auto typeText = [&] {
    if (!text.empty()) Xdotool({"type", "--delay", "20", "--", text});
    text.clear();
  };
  for (std::size_t at = 0; at < bytes.size();) {
    bool matched = false;
    for (const auto& [sequence, key] : kKeys) {
      if (bytes.compare(at, std::string_view(sequence).size(), sequence) == 0) {
        typeText();
        Xdotool({"key", key});
        at += std::string_view(sequence).size();
        matched = true;
        break;
      }
    }
    if (!matched) text += bytes[at++];
  }
  typeText();
}

ShownScreen XtermTerminal::Capture() {
  std::filesystem::path printed = directory_.path() / "printed";
  std::filesystem::remove(printed);
  // Print the screen; the device must not become this process's controlling terminal.
  int device = ::open(device_.c_str(), O_WRONLY | O_NOCTTY);
  if (device < 0) throw std::runtime_error("cannot open " + device_);
  bool written = ::write(device, "\x1b[i", 3) == 3;
  ::close(device);
  if (!written) throw std::runtime_error("cannot write to " + device_);
  if (!WaitForFile(printed)) throw std::runtime_error("xterm printed no screen");
  return ParseSgrText(testing_machine::FileContents(printed), kRows, kColumns);
}

}  // namespace terminals

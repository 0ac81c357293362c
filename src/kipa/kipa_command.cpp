#include "kipa/kipa_command.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string_view>

#include "base/program_options.hpp"
#include "base/standard_streams.hpp"
#include "base/word_wrap.hpp"
#include "home/machine_home.hpp"
#include "home/session.hpp"
#include "kipa/default_home.hpp"
#include "kipa/home_check.hpp"
#include "kipa/job_log_command.hpp"
#include "kipa/kipa_init.hpp"
#include "kipa/resident_watch.hpp"
#include "kipa/show_page.hpp"
#include "kipa/sign_on_code.hpp"
#include "loader/job_arguments.hpp"
#include "loader/job_check.hpp"
#include "loader/mount.hpp"
#include "loader/operator_console.hpp"

namespace kipa {
namespace {

constexpr std::string_view kUsage =
    "usage: kipa init                            fill the machine's state from machine.toml\n"
    "       kipa init --default DIR [--code XXXXX]\n"
    "                                            make a new machine home in DIR\n"
    "       kipa show PAGE                       show video page 0..3 until a key is pressed\n"
    "       kipa mount [A: [NAME | DIR [--label NAME]]]\n"
    "                                            show the media, or change the one in A:\n"
    "       kipa resident                        keep the message status current until ended\n"
    "       kipa log [N]                         the recent jobs, or what job N wrote\n"
    "       kipa CLASS[,DRIVE,LABEL,DIR,NAME[,PARAMETERS]]\n"
    "                                            check (and for classes 3..5 run) a job of\n"
    "                                            JOBQ.BAT; the exit code steers the batch\n"
    "       kipa --help | --version\n"
    "The machine home is $DARO_HOME, else $XDG_DATA_HOME/daro, else ~/.local/share/daro.\n";

struct UsageError {
  std::string why;
};

// machine.toml holds the codes in the clear; say so when others could read it.
void WarnIfReadableByOthers(const std::filesystem::path& file, std::ostream& err) {
  struct stat info {};
  if (::stat(file.c_str(), &info) == 0 && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    err << "kipa: warning: " << file.string()
        << " holds sign-on codes and other users can read it; run 'chmod 600' on it\n";
  }
}

void ShowGeneratedCode(const std::string& code, const std::filesystem::path& dir,
                       std::ostream& out) {
  out << pc::WrapAtWords(GeneratedCodeNotice(code) +
                         "Note it now: it is not shown again. It is kept only in " + dir.string() +
                         "/machine.toml, which no other user can read.\n");
}

// The state is filled all the same: what `daro` would refuse is for the administrator to put
// right in machine.toml, and the next `kipa init` checks again.
int ReportSessionChecks(const pc::MachineHome& home, const pc::MachineConfig& config,
                        std::ostream& err) {
  const char* searchPath = std::getenv("PATH");
  if (auto warning = SessionWarning(config, searchPath ? searchPath : "")) {
    err << "kipa: warning: " << *warning << "\n";
  }
  std::optional<std::string> refusal = SessionRefusal(home, config);
  if (!refusal) return 0;
  err << "kipa: " << *refusal << "; daro refuses to start a session\n";
  return 1;
}

int Init(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::optional<std::filesystem::path> defaultDir;
  std::optional<std::string> code;
  for (std::size_t i = 1; i < args.size(); ++i) {
    bool hasValue = i + 1 < args.size();
    if (args[i] == "--default" && hasValue && !defaultDir) {
      defaultDir = args[++i];
    } else if (args[i] == "--code" && hasValue && !code) {
      code = args[++i];
    } else {
      throw UsageError{"init: unexpected argument"};
    }
  }
  if (code && !defaultDir) throw UsageError{"init: --code goes with --default DIR"};
  if (!defaultDir) {
    pc::MachineHome home = pc::MachineHome::FromEnvironment();
    // A cold start under a running session would sign everybody off and rewrite the batch
    // file the command processor is reading.
    bool exists = std::filesystem::is_directory(home.dir());
    std::optional<pc::SessionLock> lock =
        !pc::InSession() && exists ? pc::SessionLock::TryAcquire(home) : std::nullopt;
    if (!lock && (pc::InSession() || exists)) {
      throw std::runtime_error("a session is running on the machine home " + home.dir().string() +
                               "; end it first");
    }
    pc::MachineConfig config = home.LoadConfig();
    for (const std::string& upgraded : InitMachine(config, home.dir())) {
      out << upgraded << " now starts the program installed beside kipa.\n";
    }
    WarnIfReadableByOthers(home.ConfigFile(), err);
    return ReportSessionChecks(home, config, err);
  }
  // A DOS command line reaches only the machine's drives; a new home lies anywhere on the host.
  if (pc::InSession()) {
    throw std::runtime_error(
        "init --default makes a machine home on the host; not inside a session");
  }
  pc::MachineHome home(*defaultDir);
  auto generated = CreateDefaultHome(home.dir(), code);
  out << "A new machine home is ready in " << home.dir().string() << ".\n";
  if (generated) ShowGeneratedCode(*generated, home.dir(), out);
  return 0;
}

int Log(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  pc::MachineHome home = pc::MachineHome::FromEnvironment();
  if (args.size() == 1) return ListJobs(home, out);
  std::optional<std::uint64_t> number = args.size() == 2 ? ParseJobNumber(args[1]) : std::nullopt;
  if (!number) throw UsageError{"log: a job number 1 or more is needed"};
  return ShowJobOutput(home, *number, out, err);
}

int Show(const std::vector<std::string>& args) {
  if (args.size() != 2 || args[1].size() != 1 || args[1][0] < '0' || args[1][0] > '3') {
    throw UsageError{"show: a page number 0..3 is needed"};
  }
  return ShowPage(pc::MachineHome::FromEnvironment(), args[1][0] - '0');
}

// DOS hands the words over in upper case.
std::string LowerCase(const std::string& word) {
  std::string lower;
  for (char c : word)
    lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return lower;
}

}  // namespace

int RunKipa(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (loader::IsJobCheck(args)) {
    loader::OperatorConsole console{pc::StandardInput(), err,
                                    ::isatty(STDIN_FILENO) ? STDIN_FILENO : -1};
    return loader::JobCheckCommand(args, console);
  }
  try {
    std::string command = args.empty() ? "" : LowerCase(args[0]);
    if (auto answered = pc::AnswerStandardOption("kipa", command, kUsage, out)) return *answered;
    if (command == "init") return Init(args, out, err);
    if (command == "show") return Show(args);
    if (command == "log") return Log(args, out, err);
    if (command == "mount") {
      return loader::MountCommand(pc::MachineHome::FromEnvironment(), args,
                                  loader::MediaChoiceHere(), out, err);
    }
    if (command == "resident") {
      if (args.size() != 1) throw UsageError{"resident: takes no arguments"};
      return WatchResident(pc::MachineHome::FromEnvironment());
    }
    throw UsageError{args.empty() ? "a command is needed" : pc::UnknownArgument(args[0])};
  } catch (const UsageError& usage) {
    return pc::RefuseUsage("kipa", usage.why, kUsage, err);
  } catch (const std::exception& refusal) {
    err << "kipa: " << refusal.what() << "\n";
    // In a session the command is a job of JOBQ.BAT, whose IF lines take 1 for "run the
    // previous job again": a refused job is skipped instead.
    return pc::InSession() ? loader::kExitSkipJob : kExitRefused;
  }
}

}  // namespace kipa

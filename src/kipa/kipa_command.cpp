/*
 * Turns an argument list into one kipa subcommand and an exit status. RunKipa first sets aside the
 * job-check form, which goes to the loader with an operator console; the rest is read in two
 * steps, the program's options and then those of the command. mount leaves after the first step,
 * while the other commands reach their functions through the callback given to pc::RunCommand. The
 * functions refuse by throwing, and RunKipa turns a usage error into the usage text and another
 * std::exception into one line on `err`. The usage and the command table share the same form
 * strings, so a wording is changed in one place.
 */
#include "kipa/kipa_command.hpp"

#include <sys/stat.h>
#include <unistd.h>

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

// Each command's forms in the usage; a line that goes on a form's description is indented to
// stand under the other descriptions.
constexpr std::string_view kInitForms =
    "kipa init                            fill the machine's state from machine.toml\n"
    "kipa init --default DIR [--code XXXXX]\n"
    "                                     make a new machine home in DIR\n";
constexpr std::string_view kShowForms =
    "kipa show PAGE                       show video page 0..3 until a key is pressed\n";
constexpr std::string_view kMountForms =
    "kipa mount [A: [NAME | DIR [--label NAME]]]\n"
    "                                     show the media, or change the one in A:\n";
constexpr std::string_view kResidentForms =
    "kipa resident                        keep the message status current until ended\n";
constexpr std::string_view kLogForms =
    "kipa log [N]                         the recent jobs, or what job N wrote\n";
// These forms have no entry in kCommands, because RunKipa recognises a job check before it looks
// for a command name.
constexpr std::string_view kJobCheckForms =
    "kipa CLASS[,DRIVE,LABEL,DIR,NAME[,PARAMETERS]]\n"
    "                                     check (and for classes 3..5 run) a job of\n"
    "                                     JOBQ.BAT; the exit code steers the batch\n";
constexpr std::string_view kStandardForms =
    "kipa COMMAND --help                  the usage of that command\n"
    "kipa --help | --version\n";
constexpr std::string_view kHomeNote =
    "The machine home is $DARO_HOME, else $XDG_DATA_HOME/daro, else ~/.local/share/daro.\n";

// The text is put together on the first call and kept until the process ends, so the returned
// reference stays valid for the caller.
const std::string& Usage() {
  static const std::string usage =
      pc::UsageText({kInitForms, kShowForms, kMountForms, kResidentForms, kLogForms, kJobCheckForms,
                     kStandardForms}) +
      std::string(kHomeNote);
  return usage;
}

// Read with kBeforeOperands, so these options count only ahead of the command word; in `kipa init
// --default DIR` the option stays among the words that init's own list is applied to.
constexpr pc::OptionSpec kProgramOptions[] = {pc::kVersionOption};
// Init asks for the values by these same names, so renaming an option means changing its lookup
// there too.
constexpr pc::OptionSpec kInitOptions[] = {{"default", "a directory DIR"},
                                           {"code", "a code XXXXX"}};

// machine.toml holds the codes in the clear; say so when others could read it.
void WarnIfReadableByOthers(const std::filesystem::path& file, std::ostream& err) {
  struct stat info {};
  // A failed stat is passed over, since the warning is only an extra to a finished init. A
  // permission bit for group or others is enough to warn: 0640 leaves 0040 under the mask, while
  // 0600 leaves nothing.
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
  // getenv returns null when PATH is unset, and no string may be built from a null pointer, so an
  // empty search path takes its place.
  const char* searchPath = std::getenv("PATH");
  if (auto warning = SessionWarning(config, searchPath ? searchPath : "")) {
    err << "kipa: warning: " << *warning << "\n";
  }
  // Only a refusal changes the exit status; a warning by itself still ends in 0.
  std::optional<std::string> refusal = SessionRefusal(home, config);
  if (!refusal) return 0;
  err << "kipa: " << *refusal << "; daro refuses to start a session\n";
  return 1;
}

// Does one of two jobs: without --default it cold-starts the home named by the environment, with
// it it makes a new home. The argument list is checked in full before either begins, so a usage
// error changes nothing on disk.
int Init(const pc::ProgramArguments& args, std::ostream& out, std::ostream& err) {
  if (!args.operands.empty()) {
    throw pc::UsageError{"unexpected argument '" + args.operands[0] + "'"};
  }
  std::optional<std::filesystem::path> defaultDir = args.Value("default");
  std::optional<std::string> code = args.Value("code");
  if (code && !defaultDir) throw pc::UsageError{"--code goes with --default DIR"};
  if (!defaultDir) {
    pc::MachineHome home = pc::MachineHome::FromEnvironment();
    // A cold start under a running session would sign everybody off and rewrite the batch
    // file the command processor is reading.
    bool exists = std::filesystem::is_directory(home.dir());
    // The lock is a local of this branch, so it is held through InitMachine and the checks after
    // it, until the function returns.
    std::optional<pc::SessionLock> lock =
        !pc::InSession() && exists ? pc::SessionLock::TryAcquire(home) : std::nullopt;
    // No lock is a refusal in two cases: inside a session, where none is tried for, and when the
    // home exists but its lock is not to be had. A home directory that does not exist has nothing
    // to lock and passes on to LoadConfig, which reports it.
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
  // An empty result means that there is no generated code to show, and the notice is left out.
  if (generated) ShowGeneratedCode(*generated, home.dir(), out);
  return 0;
}

int Log(const pc::ProgramArguments& args, std::ostream& out, std::ostream& err) {
  std::optional<std::uint64_t> number;
  if (!args.operands.empty()) {
    // Two or more operands and a word that is no job number both end as an empty value, so the one
    // message below serves for both. `kipa log 3 4` is refused without either number being read.
    number = args.operands.size() == 1 ? ParseJobNumber(args.operands[0]) : std::nullopt;
    if (!number) throw pc::UsageError{"a job number 1 or more is needed"};
  }
  pc::MachineHome home = pc::MachineHome::FromEnvironment();
  home.LoadConfig();  // a home that is not there is named, with how to make one
  return number ? ShowJobOutput(home, *number, out, err) : ListJobs(home, out);
}

int Show(const pc::ProgramArguments& args) {
  const std::vector<std::string>& page = args.operands;
  // The order of the tests matters: page[0] is read only once there is exactly one operand, and
  // its first character only once it is exactly one long. So "2" passes and becomes the number 2
  // below, while "4", "12" and an empty operand are refused.
  if (page.size() != 1 || page[0].size() != 1 || page[0][0] < '0' || page[0][0] > '3') {
    throw pc::UsageError{"a page number 0..3 is needed"};
  }
  return ShowPage(pc::MachineHome::FromEnvironment(), page[0][0] - '0');
}

int Resident(const pc::ProgramArguments& args) {
  if (!args.operands.empty()) throw pc::UsageError{"takes no arguments"};
  return WatchResident(pc::MachineHome::FromEnvironment());
}

// mount reads its own arguments (loader::MountCommand).
constexpr pc::CommandSpec kCommands[] = {
    {"init", kInitForms, kInitOptions}, {"show", kShowForms, {}}, {"mount", kMountForms, {}},
    {"resident", kResidentForms, {}},   {"log", kLogForms, {}},
};

// A name not tested for here falls through to Log, so a new entry in kCommands needs a branch of
// its own as well. mount does not arrive here, because RunKipa has already handed it to the
// loader.
int RunCommand(std::string_view name, const pc::ProgramArguments& args, std::ostream& out,
               std::ostream& err) {
  if (name == "init") return Init(args, out, err);
  if (name == "show") return Show(args);
  if (name == "resident") return Resident(args);
  return Log(args, out, err);
}

}  // namespace

int RunKipa(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // This comes before the parsing because the first word of a job check is a class, not a command
  // name. It also stands outside the try block, so an exception that leaves JobCheckCommand goes
  // to the caller and not to the handlers below.
  if (loader::IsJobCheck(args)) {
    // The console gets a terminal descriptor only when standard input is a terminal; with a pipe
    // or a file it gets -1.
    loader::OperatorConsole console{pc::StandardInput(), err,
                                    ::isatty(STDIN_FILENO) ? STDIN_FILENO : -1};
    return loader::JobCheckCommand(args, console);
  }
  try {
    pc::ProgramArguments program =
        pc::ReadArguments(args, kProgramOptions, pc::OptionPlace::kBeforeOperands);
    if (auto answered = pc::AnswerStandardOptions("kipa", program, Usage(), out)) return *answered;
    const std::vector<std::string>& words = program.operands;
    // What follows relies on a first word being there: words.begin() + 1 would lie beyond the end
    // of an empty list.
    const pc::CommandSpec& command = pc::NamedCommand(kCommands, words, "a command is needed");
    // mount is given the whole list with its own name in front, whereas the other commands get
    // only the words after the name.
    if (command.name == "mount") {
      return loader::MountCommand(pc::MachineHome::FromEnvironment(), words,
                                  loader::MediaChoiceHere(), out, err);
    }
    return pc::RunCommand("kipa", command, pc::UsageText({command.forms}) + std::string(kHomeNote),
                          {words.begin() + 1, words.end()}, out, err,
                          [&](const pc::ProgramArguments& arguments) {
                            return RunCommand(command.name, arguments, out, err);
                          });
  } catch (const pc::UsageError& usage) {
    // Standing ahead of the general handler, this one answers a wrong argument list with the usage
    // and not with the one-line refusal.
    return pc::RefuseUsage("kipa", usage.why, Usage(), err);
  } catch (const std::exception& refusal) {
    err << "kipa: " << refusal.what() << "\n";
    // In a session the command is a job of JOBQ.BAT, whose IF lines take 1 for "run the
    // previous job again": a refused job is skipped instead.
    return pc::InSession() ? loader::kExitSkipJob : kExitRefused;
  }
}

}  // namespace kipa

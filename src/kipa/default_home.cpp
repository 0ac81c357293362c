#include "kipa/default_home.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "base/unique_fd.hpp"
#include "base/write_all.hpp"
#include "hardware/drive_file_modes.hpp"
#include "hardware/machine_config.hpp"
#include "home/machine_home.hpp"
#include "home/program_stub.hpp"
#include "kipa/default_machine_toml.hpp"
#include "kipa/default_menus.hpp"
#include "kipa/kipa_init.hpp"
#include "kipa/program_stubs.hpp"
#include "kipa/sign_on_code.hpp"
#include "loader/menu_build.hpp"

namespace kipa {
namespace {

namespace fs = std::filesystem;

// Writes a whole file with exactly `mode`, whatever the umask.
void WriteFile(const fs::path& file, std::string_view content, mode_t mode, bool exclusive) {
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC);
  pc::UniqueFd fd(::open(file.c_str(), flags, mode));
  if (!fd.valid()) {
    throw fs::filesystem_error("cannot create", file, {errno, std::generic_category()});
  }
  bool written = ::fchmod(fd.get(), mode) == 0 && pc::WriteAll(fd.get(), content);
  int error = errno;
  if (fd.Close() != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) throw fs::filesystem_error("cannot write", file, {error, std::generic_category()});
}

// A folder of the drives, as every folder made on a drive (0755); one that is there is kept.
void MakeDriveFolder(const fs::path& folder) {
  if (pc::MakeDriveFolder(folder) != 0 && errno != EEXIST) {
    throw fs::filesystem_error("cannot create", folder, {errno, std::generic_category()});
  }
}

// The programs the default menus start, as DOS text files (lines end in CR LF). DARO comes
// back the moment a job ends, so LOOK.BAT runs the command it is given and then waits: the
// menus' DIR, VER and VOL entries go through it, or their output would be gone at once. The
// batch files begin with @ECHO OFF, which is not echoed itself. A BASIC program is run by the
// job's check, not by the command processor, so it cannot go through LOOK.BAT: it waits itself.
struct ProgramFile {
  std::string_view onDrive;
  std::string_view text;
};
constexpr ProgramFile kProgramFiles[] = {
    {"UTIL/HELLO.BAT", "@ECHO OFF\r\nECHO Hello from a batch file on drive C:\r\nPAUSE\r\n"},
    {"UTIL/LOOK.BAT", "@ECHO OFF\r\n%1 %2 %3 %4 %5 %6 %7 %8 %9\r\nPAUSE\r\n"},
    {"UTIL/HELLO.BAS",
     "10 PRINT \"Hello from a BASIC program\"\r\n"
     "20 LINE INPUT \"Strike Enter when ready . . . \"; ANSWER$\r\n30 SYSTEM\r\n"},
};
// A host program the menus start: Linux's date, found on the PATH; it waits for Enter too.
constexpr std::string_view kHostProgramPath = "UTIL/TODAY.EXE";
constexpr std::string_view kHostProgram =
    "#!/bin/sh\ndate \"$@\"\nprintf 'Strike Enter when ready . . . '\nread answer\n";

// The menu file of a default menu text; the texts are part of the program, so a text that
// does not build is the program's own fault.
std::string DefaultMenuFile(const DefaultMenu& menu) {
  loader::BuiltMenu built = loader::BuildMenu(menu.text, loader::MenuSpecContext(nullptr));
  if (!built.errors.empty()) {
    const menus::TextLineError& first = built.errors.front();
    throw std::logic_error("default menu " + std::string(menu.name) + ", line " +
                           std::to_string(first.line) + ": " + first.why);
  }
  return built.bytes;
}

// The default menus in C:\MENUS; a menu file that is there already is kept.
void WriteDefaultMenus(const fs::path& driveC) {
  for (const DefaultMenu& menu : DefaultMenus()) {
    fs::path file = driveC / "MENUS" / (std::string(menu.name) + ".MNU");
    std::error_code error;
    if (!fs::exists(file, error)) WriteFile(file, DefaultMenuFile(menu), pc::kDriveFileMode, true);
  }
}

}  // namespace

std::optional<std::string> CreateDefaultHome(const fs::path& dir,
                                             const std::optional<std::string>& code) {
  if (code && !pc::IsValidSignOnCode(*code)) {
    throw std::invalid_argument(
        "--code: a sign-on code is exactly 5 printable characters, none of them a blank");
  }
  pc::MachineHome home(dir);
  std::error_code error;
  if (fs::exists(home.ConfigFile(), error)) {
    throw pc::MachineHomeError(home.dir().string() +
                               " already holds a machine.toml; choose another directory, or "
                               "remove that machine home first");
  }
  // A new home holds the codes: only its owner may look into it, even where the directory was
  // there before. Its drives are the owner's to write, whatever the umask.
  fs::create_directories(home.dir());
  fs::permissions(home.dir(), fs::perms::owner_all);
  fs::path drives = home.dir() / "drives";
  MakeDriveFolder(drives);
  for (const char* drive : {"A", "B", "C"}) MakeDriveFolder(drives / drive);
  fs::path driveC = drives / "C";
  for (const char* folder : {"DARO", "QUEUE", "UTIL", "MENUS"}) MakeDriveFolder(driveC / folder);
  for (const StubbedFile& stub : StubbedFiles()) {
    WriteFile(driveC / stub.hostPath, pc::ProgramStubText(stub.program), pc::kDriveFileMode, false);
  }
  WriteFile(driveC / kHostProgramPath, kHostProgram, 0755, false);
  for (const ProgramFile& program : kProgramFiles) {
    WriteFile(driveC / program.onDrive, program.text, pc::kDriveFileMode, false);
  }
  WriteDefaultMenus(driveC);

  // machine.toml comes last: until it exists, the same command can simply be run again.
  std::optional<std::string> generated;
  if (!code) generated = GenerateSignOnCode();
  WriteFile(home.ConfigFile(), DefaultMachineToml(code ? *code : *generated), 0600, true);
  InitHome(home.dir());  // writes the installation's JOBQ.BAT too
  return generated;
}

}  // namespace kipa

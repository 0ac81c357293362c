#include "daro/menu_command.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <system_error>

#include "base/program_options.hpp"
#include "hardware/drive_file_modes.hpp"
#include "home/machine_home.hpp"
#include "home/session.hpp"
#include "loader/menu_build.hpp"
#include "menus/menu_text.hpp"

namespace daro {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDumpForms =
    "daro menu dump FILE.MNU          print a menu file as text\n";
constexpr std::string_view kBuildForms =
    "daro menu build TEXT FILE.MNU    make a menu file from such a text\n";

std::string ReadWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string() + ": " + std::strerror(errno));
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  if (in.bad()) {
    throw std::runtime_error("cannot read " + file.string() + ": " + std::strerror(errno));
  }
  return bytes;
}

// Written beside the target and renamed over it, so a failed write leaves the old file whole
// and no temporary file behind.
void WriteWhole(const fs::path& file, const std::string& bytes) {
  std::error_code error;
  if (fs::is_directory(file, error)) {
    throw std::runtime_error("cannot write " + file.string() + ": it is a directory");
  }
  fs::path temporary = file;
  temporary += ".new";
  std::string why;
  if (!pc::WriteDriveFile(temporary, bytes)) {
    why = std::strerror(errno);
  } else if (fs::rename(temporary, file, error); error) {
    why = error.message();
  }
  if (!why.empty()) {
    fs::remove(temporary, error);
    throw std::runtime_error("cannot write " + file.string() + ": " + why);
  }
}

int Dump(const std::string& file, std::ostream& out, std::ostream& err) {
  menus::DecodedMenuFile menu = menus::DecodeMenuFile(ReadWhole(file));
  if (!menu.error.empty()) {
    err << "daro menu: " << file << ": " << menu.error << '\n';
    return 1;
  }
  out << menus::FormatMenuText(menu.records);
  return 0;
}

int Build(const std::string& textFile, const std::string& menuFile, std::ostream& err) {
  loader::BuiltMenu menu = loader::BuildMenu(ReadWhole(textFile), MenuCommandContext());
  for (const menus::TextLineError& error : menu.errors) {
    err << textFile << ':' << error.line << ": " << error.why << '\n';
  }
  if (!menu.errors.empty()) {
    err << "daro menu: " << menuFile << " not written\n";
    return 1;
  }
  WriteWhole(menuFile, menu.bytes);
  return 0;
}

constexpr pc::CommandSpec kCommands[] = {{"dump", kDumpForms, {}}, {"build", kBuildForms, {}}};

// `daro menu dump FILE.MNU` or `daro menu build TEXT FILE.MNU`, given the files. A wrong
// number of them is a pc::UsageError.
int RunFileCommand(std::string_view command, const pc::ProgramArguments& files, std::ostream& out,
                   std::ostream& err) {
  bool dump = command == "dump";
  if (files.operands.size() != (dump ? 1u : 2u)) {
    throw pc::UsageError{dump ? "one menu file is needed" : "a text and a menu file are needed"};
  }
  // Its files are host paths; a DOS command line reaches only the machine's drives.
  if (pc::InSession()) {
    err << "daro: menu files are dumped and built outside a session\n";
    return 2;
  }
  if (dump) return Dump(files.operands[0], out, err);
  return Build(files.operands[0], files.operands[1], err);
}

}  // namespace

checks::SpecContext MenuCommandContext() {
  const char* home = std::getenv("DARO_HOME");
  if (home == nullptr || *home == '\0') return loader::MenuSpecContext(nullptr);
  pc::MachineConfig config = pc::MachineHome(home).LoadConfig();
  return loader::MenuSpecContext(&config);
}

int RunMenuCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string usage = pc::UsageText({kDumpForms, kBuildForms});
  try {
    pc::ProgramArguments menu = pc::ReadArguments(args, {}, pc::OptionPlace::kBeforeOperands);
    if (menu.help) {
      out << usage << std::flush;
      return 0;
    }
    const std::vector<std::string>& words = menu.operands;
    const pc::CommandSpec& command = pc::NamedCommand(kCommands, words, "dump or build is needed");
    return pc::RunCommand("daro menu", command, pc::UsageText({command.forms}),
                          {words.begin() + 1, words.end()}, out, err,
                          [&](const pc::ProgramArguments& files) {
                            return RunFileCommand(command.name, files, out, err);
                          });
  } catch (const pc::UsageError& refused) {
    return pc::RefuseUsage("daro menu", refused.why, usage, err);
  } catch (const std::exception& error) {
    err << "daro menu: " << error.what() << '\n';
    return 1;
  }
}

}  // namespace daro

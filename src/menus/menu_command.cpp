/*
 * Converts menu files to text and back. RunMenuCommand chooses Dump or Build by the verb and the
 * number of arguments. Build passes the text through BuildMenu, which parses it, checks the file
 * specifications and encodes only when no error was found; WriteWhole then replaces the target.
 * Errors that belong to a text line are gathered and reported together, while failures of files or
 * configuration are thrown and turned into status 1 by RunMenuCommand.
 */
#include "menus/menu_command.hpp"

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

#include "pc/drive_file_modes.hpp"
#include "pc/machine_home.hpp"
#include "ui/message_catalogue.hpp"

namespace menus {

using state::MenuRecord;

namespace {

namespace fs = std::filesystem;

// The default machine's drive table: diskette drives A: and B: with a volume check, the hard
// disk C:.
constexpr state::DriveTable kDefaultDriveTable{{0xE4, 0xE4, 0xF0}};

constexpr std::string_view kUsage =
    "usage: daro menu dump FILE.MNU          print a menu file as text\n"
    "       daro menu build TEXT FILE.MNU    make a menu file from such a text\n";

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
  // Refused before a temporary file is made. A target that does not exist yet gives false here and
  // passes.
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
  // An empty reason means success. The removal may overwrite `error`, but its message has been
  // copied by now.
  if (!why.empty()) {
    fs::remove(temporary, error);
    throw std::runtime_error("cannot write " + file.string() + ": " + why);
  }
}

int Dump(const std::string& file, std::ostream& out, std::ostream& err) {
  DecodedMenuFile menu = DecodeMenuFile(ReadWhole(file));
  // Tested before any output, so a bad menu file prints nothing on `out`.
  if (!menu.error.empty()) {
    err << "daro menu: " << file << ": " << menu.error << '\n';
    return 1;
  }
  out << FormatMenuText(menu.records);
  return 0;
}

int Build(const std::string& textFile, const std::string& menuFile, std::ostream& err) {
  BuiltMenu menu = BuildMenu(ReadWhole(textFile), MenuCommandContext());
  for (const TextLineError& error : menu.errors) {
    err << textFile << ':' << error.line << ": " << error.why << '\n';
  }
  if (!menu.errors.empty()) {
    err << "daro menu: " << menuFile << " not written\n";
    return 1;
  }
  WriteWhole(menuFile, menu.bytes);
  return 0;
}

}  // namespace

BuiltMenu BuildMenu(std::string_view text, const checks::SpecContext& context) {
  ParsedMenuText parsed = ParseMenuText(text);
  BuiltMenu built{{}, std::move(parsed.errors)};
  // The records that were parsed are checked even when other lines failed, so one run reports both
  // kinds of error. `lineOf` runs parallel to `records` and leads each refusal back to its line.
  for (std::size_t i = 0; i < parsed.records.size(); ++i) {
    const MenuRecord& record = parsed.records[i];
    if (record.fileSpec.empty()) continue;
    state::SpecParts parts = checks::ValidateSpec(record.fileSpec, context);
    if (parts.resultCode == 0) continue;
    auto why = ui::MessageText(parts.resultCode, parts, record);
    // A code without a message text is still reported, by its number.
    built.errors.push_back(
        {parsed.lineOf[i],
         why ? *why : "file specification refused: " + std::to_string(parts.resultCode)});
  }
  // Parse errors stand before specification errors in the list, so sorting puts them in text
  // order; being stable, it keeps that sequence for errors on the same line.
  std::stable_sort(built.errors.begin(), built.errors.end(),
                   [](const auto& a, const auto& b) { return a.line < b.line; });
  if (built.errors.empty()) built.bytes = EncodeMenuFile(parsed.records);
  return built;
}

checks::SpecContext MenuSpecContext(const pc::MachineConfig* config) {
  checks::SpecContext context;
  context.driveTable = kDefaultDriveTable;
  if (config != nullptr) {
    auto& table = context.driveTable.bytes;
    // Every default byte is overwritten, so a drive that the configuration lacks becomes 0 and
    // does not keep its default.
    for (std::size_t i = 0; i < table.size(); ++i) {
      table[i] = config->drives[i] ? config->drives[i]->tableByte : 0;
    }
  }
  return context;
}

checks::SpecContext MenuCommandContext() {
  const char* home = std::getenv("DARO_HOME");
  // A variable set to nothing counts as unset.
  if (home == nullptr || *home == '\0') return MenuSpecContext(nullptr);
  pc::MachineConfig config = pc::MachineHome(home).LoadConfig();
  return MenuSpecContext(&config);
}

int RunMenuCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    if (args.size() == 2 && args[0] == "dump") return Dump(args[1], out, err);
    if (args.size() == 3 && args[0] == "build") return Build(args[1], args[2], err);
  } catch (const std::exception& error) {
    err << "daro menu: " << error.what() << '\n';
    return 1;
  }
  // Reached by an unknown verb or a wrong number of arguments; Dump and Build return or throw
  // before this.
  err << kUsage;
  return 2;
}

}  // namespace menus

/*
 * Turns the text of a machine configuration into a MachineConfig, or throws a ConfigError that
 * points at the fault. The text is screened for unreadable characters, stripped of comments and
 * parsed as TOML; then ReadTopLevel hands each table to the function for its kind. Those functions
 * work through a TableReader, which knows the file and the dotted name of its table, so that a
 * refusal can say where it belongs. The configuration's home has to be set before the tables are
 * read, because drive and media paths are measured against it.
 */
#include "home/machine_config_file.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "hardware/dos_state.hpp"
#include "hardware/drive_capacity.hpp"
#include "hardware/volume_label.hpp"
#include "home/toml.hpp"
#include "home/toml_text.hpp"

namespace pc {
namespace {

constexpr std::size_t kTitleLength = 30;
constexpr std::size_t kVolumeLength = 11;
constexpr std::size_t kFileSpecLength = 128;
// A letter's position here is its index in the drives array: C is at 2.
constexpr const char* kDriveLetters = "ABCDEFGH";
constexpr std::uint8_t kRemovableTableByte = 0xE4;  // exists, volume checked
constexpr std::uint8_t kFixedTableByte = 0xF0;

// Bytes from 0x80 up are refused on either kind of char: as signed values they lie below 0x20, as
// unsigned ones above 0x7E.
bool IsPrintableAscii(char c) {
  return c >= 0x20 && c <= 0x7E;
}

bool IsPrintableText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), IsPrintableAscii);
}

// Refusals name the file, the line of the offending node and the dotted key.
[[noreturn]] void Refuse(const std::filesystem::path& file, const toml::source_region& where,
                         const std::string& key, const std::string& why) {
  std::string place = file.string();
  if (where.begin.line != 0) place += ":" + std::to_string(where.begin.line);
  throw ConfigError(place + ": " + key + ": " + why);
}

// One table of the file, with the checks that every key of it goes through.
class TableReader {
 public:
  // The file path and the table are held by reference, so both must outlive the reader; the name
  // is its own copy.
  TableReader(const std::filesystem::path& file, const toml::table& table, std::string name)
      : file_(file), table_(table), name_(std::move(name)) {}

  const toml::table& table() const { return table_; }
  // The key "border" in the table "settings" becomes "settings.border"; the top table has an empty
  // name, so its keys stand alone.
  std::string KeyName(std::string_view key) const {
    return name_.empty() ? std::string(key) : name_ + "." + std::string(key);
  }

  // Points at the key's value if the key is there, else at the table. It does not return, which
  // lets callers use a checked pointer straight after it.
  [[noreturn]] void Fail(std::string_view key, const std::string& why) const {
    const toml::node* node = table_.get(key);
    Refuse(file_, node != nullptr ? node->source() : table_.source(), KeyName(key), why);
  }

  // A misspelt optional key would otherwise go unnoticed and leave its default in force.
  void AllowOnly(std::initializer_list<std::string_view> known) const {
    for (auto&& [key, node] : table_) {
      if (std::find(known.begin(), known.end(), key.str()) == known.end()) {
        Refuse(file_, key.source(), KeyName(key.str()), "unknown key");
      }
    }
  }

  // Callers that dereference an optional from a reader without testing it depend on this having
  // run first for that key.
  void Require(std::initializer_list<std::string_view> keys) const {
    for (std::string_view key : keys) {
      if (!table_.contains(key)) Refuse(file_, table_.source(), KeyName(key), "missing");
    }
  }

  // An absent key gives an empty optional, which leaves the default to the caller, while a present
  // key of the wrong type or range is refused. Nothing is converted: 5.0 and "5" are not integers
  // here.
  std::optional<std::int64_t> Integer(std::string_view key, std::int64_t min,
                                      std::int64_t max) const {
    const toml::node* node = table_.get(key);
    if (node == nullptr) return std::nullopt;
    std::string range = std::to_string(min) + ".." + std::to_string(max);
    const auto* value = node->as_integer();
    if (value == nullptr) Fail(key, "must be an integer " + range);
    if (value->get() < min || value->get() > max) Fail(key, "must be " + range);
    return value->get();
  }

  // The cast keeps the value as long as min and max lie within 0..255, which a caller has to see
  // to.
  std::optional<std::uint8_t> Byte(std::string_view key, std::int64_t min, std::int64_t max) const {
    auto value = Integer(key, min, max);
    if (!value) return std::nullopt;
    return static_cast<std::uint8_t>(*value);
  }

  std::optional<bool> Boolean(std::string_view key) const {
    const toml::node* node = table_.get(key);
    if (node == nullptr) return std::nullopt;
    const auto* value = node->as_boolean();
    if (value == nullptr) Fail(key, "must be true or false");
    return value->get();
  }

  // Any string (host paths, commands); only NUL is refused, as no host interface takes it.
  std::optional<std::string> HostText(std::string_view key) const {
    const toml::node* node = table_.get(key);
    if (node == nullptr) return std::nullopt;
    const auto* value = node->as_string();
    if (value == nullptr) Fail(key, "must be a string");
    if (value->get().find('\0') != std::string::npos) Fail(key, "must not hold a NUL character");
    return value->get();
  }

  // Text that goes into the emulated PC's memory: printable ASCII, within its field.
  std::optional<std::string> DosText(std::string_view key, std::size_t maxLength) const {
    // The ASCII test comes before the length test, so that the size in bytes is also the number of
    // characters.
    auto text = HostText(key);
    if (!text) return std::nullopt;
    if (!IsPrintableText(*text)) Fail(key, "must be printable ASCII characters");
    if (text->size() > maxLength) {
      Fail(key, "must be at most " + std::to_string(maxLength) + " characters");
    }
    return text;
  }

 private:
  const std::filesystem::path& file_;
  const toml::table& table_;
  std::string name_;
};

// The sub-table `key` of a reader's table; nullptr when absent.
const toml::table* SubTable(const TableReader& parent, std::string_view key) {
  const toml::node* node = parent.table().get(key);
  if (node == nullptr) return nullptr;
  if (!node->is_table()) parent.Fail(key, "must be a table");
  return node->as_table();
}

// Each setting that is absent keeps the value already in `settings`, so the caller passes in the
// defaults and gets them back overlaid with the file's values.
void ReadSettings(const TableReader& reader, ShellSettings& settings) {
  reader.AllowOnly({"foreground", "background", "border", "highlight", "input_options",
                    "idle_minutes", "clock_lit_char", "clock_lit_colour", "clock_unlit_char",
                    "clock_unlit_colour", "clock_form", "clock_seconds", "chime", "strike_hour",
                    "alarm", "colour"});
  settings.foreColour = reader.Byte("foreground", 0, 15).value_or(settings.foreColour);
  settings.backColour = reader.Byte("background", 0, 15).value_or(settings.backColour);
  settings.borderColour = reader.Byte("border", 0, 15).value_or(settings.borderColour);
  settings.highlightColour = reader.Byte("highlight", 0, 15).value_or(settings.highlightColour);
  // The upper bound of 0xFFFF is what makes the narrowing to 16 bits lossless.
  settings.inputOptions = static_cast<std::uint16_t>(
      reader.Integer("input_options", 0, 0xFFFF).value_or(settings.inputOptions));
  settings.idleMinutes = reader.Byte("idle_minutes", 0, 255).value_or(settings.idleMinutes);
  settings.litChar = reader.Byte("clock_lit_char", 0, 255).value_or(settings.litChar);
  settings.litColour = reader.Byte("clock_lit_colour", 0, 15).value_or(settings.litColour);
  settings.unlitChar = reader.Byte("clock_unlit_char", 0, 255).value_or(settings.unlitChar);
  settings.unlitColour = reader.Byte("clock_unlit_colour", 0, 15).value_or(settings.unlitColour);
  // Two checks in turn: 300 is refused by the range, 13 by the test for 12 or 24.
  if (auto form = reader.Byte("clock_form", 0, 255)) {
    if (*form != 12 && *form != 24) reader.Fail("clock_form", "must be 12 or 24");
    settings.clockForm = *form;
  }
  // The stored flag has the opposite sense of the key: clock_seconds = true stores 0.
  if (auto seconds = reader.Boolean("clock_seconds")) settings.clockNoSeconds = *seconds ? 0 : 1;
  if (auto chime = reader.Boolean("chime")) settings.chime = *chime ? 1 : 0;
  if (auto strike = reader.Boolean("strike_hour")) settings.strikeHour = *strike ? 1 : 0;
  if (auto alarm = reader.Boolean("alarm")) settings.alarm = *alarm ? 1 : 0;
  if (auto colour = reader.Boolean("colour")) settings.colourSwitch = *colour ? 1 : 0;
}

// Serves both the first menu and the home menu; the reader's name tells them apart in messages.
MenuSlotConfig ReadMenuSlot(const TableReader& reader) {
  reader.AllowOnly({"title", "volume", "file", "level"});
  reader.Require({"file"});
  MenuSlotConfig slot;
  slot.title = reader.DosText("title", kTitleLength).value_or("");
  slot.volumeId = reader.DosText("volume", kVolumeLength).value_or("");
  // Require has made sure that the key exists, so the optional holds a value; it may still be an
  // empty string, which the next line refuses.
  slot.fileSpec = *reader.DosText("file", kFileSpecLength);
  if (slot.fileSpec.empty()) reader.Fail("file", "must not be empty");
  slot.securityLevel = reader.Byte("level", 0, 9).value_or(0);
  return slot;
}

// A host directory that can be a drive's medium; `key` of the reader's table must hold one.
std::filesystem::path ReadMediumPath(const TableReader& reader, std::string_view key,
                                     const std::filesystem::path& home) {
  // The caller must know that the key is present, either through Require or because it came from
  // walking the table itself.
  std::filesystem::path path = *reader.HostText(key);
  if (path.empty()) reader.Fail(key, "must not be empty");
  // dos.bin records the medium of each drive by its absolute path.
  if ((home / path).lexically_normal().string().size() > DosState::kMaxMediumPath) {
    reader.Fail(key, "the absolute path must be at most " +
                         std::to_string(DosState::kMaxMediumPath) + " characters");
  }
  // The path is returned as it was written. The absolute form serves just to measure the length;
  // there a relative path is joined to the home, while an absolute one replaces it.
  return path;
}

// "360K", "1.44M" or a number of KB, as a string or an integer; 0 when the key is absent.
std::uint32_t ReadCapacity(const TableReader& reader, std::string_view key) {
  const toml::node* node = reader.table().get(key);
  if (node == nullptr) return 0;
  std::string text;
  if (const auto* number = node->as_integer()) {
    // A bare number is turned into text so that 360 and "360" go through the same parser and the
    // same limits.
    text = std::to_string(number->get());
  } else if (const auto* string = node->as_string()) {
    text = string->get();
  } else {
    reader.Fail(key, "must be " + std::string(kCapacityForm));
  }
  // ParseCapacity knows nothing of the file, so its exception is turned into a refusal that
  // carries the position and the key.
  try {
    return ParseCapacity(text);
  } catch (const std::invalid_argument& why) {
    reader.Fail(key, why.what());
  }
}

DriveConfig ReadDrive(const TableReader& reader, const std::filesystem::path& home) {
  reader.AllowOnly({"path", "table_byte", "volume", "removable", "size"});
  reader.Require({"path"});
  DriveConfig drive;
  drive.hostDirectory = ReadMediumPath(reader, "path", home);
  // Has to be read before the table byte, whose default depends on it: 0xE4 for a removable drive,
  // 0xF0 for a fixed one.
  drive.removable = reader.Boolean("removable").value_or(false);
  drive.tableByte = reader.Byte("table_byte", 0, 255)
                        .value_or(drive.removable ? kRemovableTableByte : kFixedTableByte);
  drive.volumeLabel = reader.DosText("volume", kVolumeLength).value_or("");
  drive.capacityKb = ReadCapacity(reader, "size");
  return drive;
}

void ReadDrives(const std::filesystem::path& file, const TableReader& top, MachineConfig& config) {
  const toml::table* drives = SubTable(top, "drives");
  // A missing table and an empty one are refused alike, as a machine without a drive is not
  // accepted.
  if (drives == nullptr || drives->empty()) {
    Refuse(file, top.table().source(), "drives", "at least one drive is needed");
  }
  for (auto&& [key, node] : *drives) {
    std::string name = "drives." + std::string(key.str());
    std::size_t index = std::string_view(kDriveLetters).find(key.str());
    // The length test is needed as well as the search: "AB" and the empty key are both found at
    // position 0. Lower-case letters are not found and so are refused.
    if (key.str().size() != 1 || index == std::string_view::npos) {
      Refuse(file, key.source(), name, "drives are A..H");
    }
    if (!node.is_table()) Refuse(file, node.source(), name, "must be a table");
    config.drives[index] = ReadDrive(TableReader(file, *node.as_table(), name), config.home);
  }
}

// Each key is a medium's name, which is also its volume label; names differ in more than case.
void ReadMedia(const TableReader& reader, MachineConfig& config) {
  for (auto&& [key, node] : reader.table()) {
    std::string name;
    try {
      // TOML keys are case-sensitive, so the parser lets "games" and "GAMES" stand side by side.
      // Both become GAMES here, and the second is refused below.
      name = CheckVolumeLabel(key.str());
    } catch (const std::invalid_argument& why) {
      reader.Fail(key.str(), std::string("a medium's name is its volume label: ") + why.what());
    }
    if (config.media.contains(name)) {
      reader.Fail(key.str(), "the same name as another medium (names are upper case)");
    }
    // The path is looked up under the key as written in the file, but stored under the upper-case
    // name.
    config.media.emplace(name, ReadMediumPath(reader, key.str(), config.home));
  }
}

void ReadUsers(const std::filesystem::path& file, const TableReader& top, MachineConfig& config) {
  const toml::node* node = top.table().get("users");
  if (node == nullptr) Refuse(file, top.table().source(), "users", "at least one user is needed");
  const toml::array* users = node->as_array();
  // This test guarantees that each element is a table, which the loop below relies on when it
  // dereferences as_table without a check.
  if (users == nullptr || !users->is_array_of_tables() || users->empty()) {
    top.Fail("users", "must be one or more [[users]] tables");
  }
  for (std::size_t i = 0; i < users->size(); ++i) {
    const toml::table& table = *users->get(i)->as_table();
    std::string name = "users[" + std::to_string(i + 1) + "]";
    // Stops at the first table beyond the limit, so the message points at that one. Users are
    // numbered from 1 in messages: index 0 is users[1].
    if (i == kMaxUsers) Refuse(file, table.source(), name, "at most 24 users");
    TableReader reader(file, table, name);
    reader.AllowOnly({"code", "level"});
    reader.Require({"code", "level"});
    UserConfig user;
    // The code itself never goes into a message.
    const auto* code = table.get("code")->as_string();
    if (code == nullptr || !IsValidSignOnCode(code->get())) {
      reader.Fail("code", "must be exactly 5 printable characters, none of them a blank");
    }
    user.code = code->get();
    // Users are stored in file order with none left out, so k + 1 is the number of the earlier
    // table in the file. The message names that table instead of showing the code.
    for (std::size_t k = 0; k < config.users.size(); ++k) {
      if (config.users[k].code == user.code) {
        reader.Fail("code", "the same code as users[" + std::to_string(k + 1) + "]");
      }
    }
    user.level = *reader.Byte("level", 0, 9);
    config.users.push_back(std::move(user));
  }
}

// The environment in file order: toml++ keeps a table's keys sorted, so the entries are put
// back in the order of their positions in the file.
void ReadEnvironment(const TableReader& reader, MachineConfig& config) {
  struct Entry {
    toml::source_position position;
    std::string name;
    std::string value;
  };
  std::vector<Entry> entries;
  for (auto&& [key, node] : reader.table()) {
    std::string name(key.str());
    // A blank counts as printable, so it needs the separate search, and '=' is refused because it
    // separates name from value in an environment string.
    if (name.empty() || !IsPrintableText(name) || name.find_first_of("= ") != std::string::npos) {
      reader.Fail(name, "a name is printable ASCII without '=' or blanks");
    }
    // The value may be of any length but must be printable ASCII. The key comes from this very
    // table, so the optional cannot be empty.
    entries.push_back({key.source().begin, name, *reader.DosText(name, std::string::npos)});
  }
  // Lines alone do not settle the order, since an inline table can hold several entries on one
  // line; the column decides between those.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.position.line != b.position.line ? a.position.line < b.position.line
                                              : a.position.column < b.position.column;
  });
  for (auto& entry : entries) config.environment.emplace_back(entry.name, std::move(entry.value));
}

void ReadTopLevel(const std::filesystem::path& file, const toml::table& root,
                  MachineConfig& config) {
  // An empty name marks the top table, so that its keys appear in messages without a prefix.
  TableReader top(file, root, "");
  top.AllowOnly({"basic", "printer", "sound", "pause_after_failed_job", "settings", "first_menu",
                 "home_menu", "drives", "media", "users", "environment"});
  if (auto basic = top.HostText("basic")) {
    if (basic->empty()) top.Fail("basic", "must not be empty");
    config.basicInterpreter = *basic;
  }
  if (auto printer = top.HostText("printer")) {
    // The search finds nothing in an empty string either, so this covers both an empty name and
    // one made of blanks.
    bool blank = printer->find_first_not_of(' ') == std::string::npos;
    if (blank) top.Fail("printer", "must not be empty");
    config.printer = *printer;
  }
  if (auto sound = top.HostText("sound")) {
    // The prefix is four characters long, so "wav:" alone is refused and "wav:a" is accepted.
    bool wav = sound->starts_with("wav:") && sound->size() > 4;
    if (*sound != "alsa" && *sound != "none" && !wav) {
      top.Fail("sound", "must be \"alsa\", \"none\" or \"wav:FILE\"");
    }
    config.sound = *sound;
  }
  if (auto pause = top.Boolean("pause_after_failed_job")) config.pauseAfterFailedJob = *pause;
  if (const toml::table* settings = SubTable(top, "settings")) {
    ReadSettings(TableReader(file, *settings, "settings"), config.settings);
  }
  const toml::table* firstMenu = SubTable(top, "first_menu");
  if (firstMenu == nullptr) Refuse(file, root.source(), "first_menu", "missing");
  config.firstMenu = ReadMenuSlot(TableReader(file, *firstMenu, "first_menu"));
  const toml::table* homeMenu = SubTable(top, "home_menu");
  // Without a home_menu table the first menu serves as the home menu too, so the first menu has to
  // be read before this.
  config.homeMenu = homeMenu != nullptr ? ReadMenuSlot(TableReader(file, *homeMenu, "home_menu"))
                                        : config.firstMenu;
  ReadDrives(file, top, config);
  if (const toml::table* media = SubTable(top, "media")) {
    ReadMedia(TableReader(file, *media, "media"), config);
  }
  ReadUsers(file, top, config);
  if (const toml::table* environment = SubTable(top, "environment")) {
    ReadEnvironment(TableReader(file, *environment, "environment"), config);
  }
}

// Through C's stdio, not a file stream: a stream builds the C++ locale, which the shell's first
// screen has no other use for.
std::string ReadWholeFile(const std::filesystem::path& file) {
  // The file is closed on each way out, including the throw after a read error; the deleter is not
  // called for a null pointer.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
  if (!in) throw ConfigError(file.string() + ": cannot be read: " + std::strerror(errno));
  std::string text;
  // A read of 0 bytes ends the loop both at the end of the file and on an error, so ferror has to
  // tell the two apart afterwards. The text gathered before an error is dropped.
  char block[8192];
  while (std::size_t got = std::fread(block, 1, sizeof block, in.get())) text.append(block, got);
  if (std::ferror(in.get())) {
    throw ConfigError(file.string() + ": cannot be read: " + std::strerror(errno));
  }
  return text;
}

// The parser may quote a character near the fault; on a line that holds a sign-on code that
// character is part of a secret, so quotations are left out there.
std::string SyntaxErrorText(const std::string& text, const toml::parse_error& error) {
  std::string description(error.description());
  std::size_t line = error.source().begin.line;
  std::size_t start = 0;
  for (std::size_t i = 1; i < line && start != std::string::npos; ++i) {
    start = text.find('\n', start);
    if (start != std::string::npos) ++start;
  }
  // On a last line without a line break the search gives npos; the count is then larger than what
  // remains, and substr stops at the end of the text.
  std::string lineText =
      start == std::string::npos ? "" : text.substr(start, text.find('\n', start) - start);
  // The search is made in the text as it was before comments were removed, so the line numbers
  // agree only as long as WithoutComments keeps the line breaks. The word may stand anywhere in
  // the line, which hides a quotation too many rather than one too few.
  if (lineText.find("code") == std::string::npos) return description;
  std::string hidden;
  bool quoted = false;
  // Each quoted part shrinks to '...': "expected '=', saw 'x'" becomes "expected '...', saw
  // '...'". If a quote is left open, the rest of the description is dropped.
  for (char c : description) {
    if (c == '\'') {
      hidden += quoted ? "'" : "'...";
      quoted = !quoted;
    } else if (!quoted) {
      hidden += c;
    }
  }
  return hidden;
}

}  // namespace

MachineConfig ParseMachineConfig(const std::string& text, const std::filesystem::path& file) {
  // Runs on the full text before comments are removed, so an unreadable character inside a comment
  // is refused too.
  if (std::optional<UnreadableCharacter> bad = FindUnreadableCharacter(text)) {
    throw ConfigError(file.string() + ":" + std::to_string(bad->line) + ":" +
                      std::to_string(bad->column) + ": " + bad->Describe());
  }
  toml::table root;
  try {
    root = toml::parse(WithoutComments(text), file.string());
  } catch (const toml::parse_error& error) {
    const auto& where = error.source().begin;
    throw ConfigError(file.string() + ":" + std::to_string(where.line) + ":" +
                      std::to_string(where.column) + ": " + SyntaxErrorText(text, error));
  }
  MachineConfig config;
  // Must come before ReadTopLevel, which measures media paths against it. The path is tidied as
  // text, without following links: /m/x/../machine.toml gives /m.
  config.home = std::filesystem::absolute(file).lexically_normal().parent_path();
  ReadTopLevel(file, root, config);
  return config;
}

MachineConfig LoadMachineConfig(const std::filesystem::path& file) {
  return ParseMachineConfig(ReadWholeFile(file), file);
}

}  // namespace pc

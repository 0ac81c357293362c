#include "checks/validate_spec.hpp"

#include <utility>

#include "checks/command_word_table.hpp"

namespace checks {
using state::CommandClass;
using state::DriveTable;
using state::SpecParts;

namespace {

// Directory components end at a backslash no further than this position (from 1), which keeps
// a directory within the 64 characters that DOS holds for a current directory.
constexpr std::size_t kLastBackslashPosition = 62;
constexpr std::size_t kLongestDirectoryComponent = 12;
constexpr std::size_t kLongestName = 8;
constexpr std::size_t kLongestExtension = 4;  // point included

// Where a check goes after a step.
enum class Next { kEnd, kCommandWord, kSecondPass, kDefaults };

Next Fail(SpecParts& parts, int resultCode) {
  parts.resultCode = resultCode;
  return Next::kEnd;
}

bool Contains(std::string_view text, char c) {
  return text.find(c) != std::string_view::npos;
}

// A drive is given only when the first colon of the text is its second character.
bool TakeDrive(std::string_view& text, const SpecContext& context, SpecParts& parts) {
  if (text.find(':') != 1) return true;
  parts.driveText = std::string(text.substr(0, 2));
  parts.driveNumber = static_cast<unsigned char>(text[0]) - 'A' + 1;
  text.remove_prefix(2);
  if (parts.driveNumber < 1 || parts.driveNumber > DriveTable::kDrives) return false;
  parts.driveFlags = context.driveTable.Flags(parts.driveNumber);
  return parts.driveFlags >= DriveTable::kExists;
}

void TakeParameters(std::string_view& text, SpecParts& parts) {
  int p = FindDelimiter(text);
  if (p == 0) return;
  parts.parameters = std::string(text.substr(p - 1));
  text = text.substr(0, p - 1);
}

// Directories are always given from the root.
bool TakeDirectory(std::string_view& text, SpecParts& parts) {
  if (!Contains(text, '\\')) return true;
  if (text.front() != '\\') return false;
  std::size_t previous = 0;
  for (std::size_t q = text.find('\\', 1); q != std::string_view::npos;
       q = text.find('\\', q + 1)) {
    std::string_view component = text.substr(previous + 1, q - previous - 1);
    if (!CheckNamePart(component, true).ok || component.size() > kLongestDirectoryComponent ||
        q + 1 > kLastBackslashPosition) {
      return false;
    }
    previous = q;
  }
  parts.directory = std::string(text.substr(0, previous + 1));
  text.remove_prefix(previous + 1);
  return true;
}

// A text without a file name may still be a drive change (B:) or a batch label (:LOOP), but
// only when nothing at all stands where the name should be: B:TOOLONGNAME or TOOLONGNAME:X
// would otherwise reach DOS as a batch statement, run without being checked.
Next NoFileName(std::string_view namePart, bool secondPass, SpecParts& parts) {
  if (secondPass || !parts.directory.empty() || !namePart.empty()) {
    return Fail(parts, kInvalidFileSpec);
  }
  bool driveChange = parts.driveNumber != 0 && parts.parameters.empty();
  bool label = parts.driveNumber == 0 && parts.parameters.starts_with(':');
  if (!driveChange && !label) return Fail(parts, kInvalidFileSpec);
  parts.resultCode = 0;
  parts.commandClass = CommandClass::kBatchStatement;
  return Next::kEnd;
}

// Splits the text into drive, parameters, directory, name and extension.
Next SplitText(std::string_view text, bool secondPass, const SpecContext& context,
               SpecParts& parts) {
  parts.driveNumber = 0;
  parts.driveFlags = 0;
  parts.driveText.clear();
  parts.directory.clear();
  parts.name.clear();
  parts.extension.clear();
  parts.parameters.clear();
  if (!TakeDrive(text, context, parts)) return Fail(parts, kInvalidDrive);
  TakeParameters(text, parts);
  if (!TakeDirectory(text, parts)) return Fail(parts, kInvalidDirectory);
  NamePart file = CheckNamePart(text, false);
  parts.name = std::move(file.name);
  parts.extension = std::move(file.extension);
  if (!file.ok) return NoFileName(text, secondPass, parts);
  return secondPass ? Next::kDefaults : Next::kCommandWord;
}

// BASIC and BASICA followed by a program name check that program in a second pass; followed by
// an option ("/") they run the interpreter alone.
Next BasicProgram(int word, SpecParts& parts, std::string& program) {
  std::size_t start = parts.parameters.find_first_not_of(' ');
  if (start == std::string::npos) {
    parts.parameters.clear();
    return Next::kDefaults;
  }
  if (parts.parameters[start] == '/') return Next::kDefaults;
  parts.commandClass =
      word == kBasicaWord ? CommandClass::kBasicaProgram : CommandClass::kBasicProgram;
  program = parts.parameters.substr(start);
  return Next::kSecondPass;
}

Next ApplyCommandWord(const SpecContext& context, SpecParts& parts, std::string& basicProgram) {
  int word = FindCommandWord(parts.name);
  if (word == 0) {
    parts.commandClass = CommandClass::kBatchFile;
    return Next::kDefaults;
  }
  if (word <= kLastInternalCommandWord) {
    // The command processor's own words take no location, and no defaults.
    if (parts.driveNumber != 0 || !parts.directory.empty()) return Fail(parts, kInvalidCommand);
    parts.commandClass = word > kLastBatchStatementWord ? CommandClass::kInternalCommand
                                                        : CommandClass::kBatchStatement;
    parts.resultCode = 0;
    return Next::kEnd;
  }
  std::string_view defaultExtension = word <= kLastExeProgramWord ? ".EXE" : ".COM";
  if (parts.extension.empty()) {
    parts.extension = defaultExtension;
  } else if (parts.extension != defaultExtension) {
    return Fail(parts, kInvalidFileSpec);
  }
  parts.commandClass = CommandClass::kProgram;
  if (word == kBasicaWord || word == kBasicWord) {
    Next next = BasicProgram(word, parts, basicProgram);
    if (next == Next::kSecondPass) return next;
  }
  if (word >= kCommandProcessorWord && parts.driveNumber == 0) {
    parts.driveNumber = context.shellDrive;
    parts.driveText = context.shellDriveText;
  }
  return Next::kDefaults;
}

void ApplyDefaults(const SpecContext& context, SpecParts& parts) {
  if (parts.driveNumber == 0) {
    parts.driveNumber = context.defaultDrive;
    parts.driveText = context.defaultDriveText;
  }
  parts.driveFlags = context.driveTable.Flags(parts.driveNumber);
  if (parts.extension == ".MNU") {
    parts.commandClass = CommandClass::kMenuFile;
    // The rules below still run; none of them applies to a menu file.
    if (parts.driveFlags == DriveTable::kExists) parts.resultCode = kInvalidDrive;
  }
  if (parts.directory.empty()) parts.directory = "\\";
  bool basic = parts.commandClass == CommandClass::kBasicProgram ||
               parts.commandClass == CommandClass::kBasicaProgram;
  if (parts.extension == ".COM" || parts.extension == ".EXE") {
    if (basic) {
      parts.resultCode = kInvalidFileSpec;
    } else if (parts.commandClass == CommandClass::kBatchFile) {
      parts.commandClass = CommandClass::kProgram;
    }
  }
  if (parts.extension.empty()) {
    if (parts.commandClass == CommandClass::kBatchFile) parts.extension = ".BAT";
    if (basic) parts.extension = ".BAS";
  }
  if (parts.commandClass == CommandClass::kBatchFile && parts.extension != ".BAT") {
    parts.resultCode = kInvalidFileSpec;
  }
}

}  // namespace

SpecParts ValidateSpec(std::string_view text, const SpecContext& context) {
  SpecParts parts;
  std::string basicProgram;
  Next next = SplitText(text, false, context, parts);
  if (next == Next::kCommandWord) next = ApplyCommandWord(context, parts, basicProgram);
  if (next == Next::kSecondPass) next = SplitText(basicProgram, true, context, parts);
  if (next == Next::kDefaults) ApplyDefaults(context, parts);
  return parts;
}

SpecParts ValidateSpec(const state::Shell& shell, std::string_view text) {
  SpecContext context{shell.state.defaultDrive, shell.state.defaultDriveText,
                      shell.state.shellDrive, shell.state.shellDriveText,
                      shell.area.ReadDriveTable()};
  return ValidateSpec(text, context);
}

bool IsDelimiter(char c) {
  unsigned char code = static_cast<unsigned char>(c);
  switch (code) {
    case '+':
    case ',':
    case '/':
    case '[':
    case ']':
      return true;
    default:
      return code <= ' ' || (code >= ':' && code <= '>') || (code >= '{' && code <= '}') ||
             code >= 0x7F;
  }
}

int FindDelimiter(std::string_view text) {
  // One pass keeps the first occurrence of the lowest code seen, which is what trying each
  // delimiter in ascending order of code would find.
  int lowestCode = 256;
  int position = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    int code = static_cast<unsigned char>(text[i]);
    if (IsDelimiter(text[i]) && code < lowestCode) {
      lowestCode = code;
      position = static_cast<int>(i) + 1;
    }
  }
  return position;
}

NamePart CheckNamePart(std::string_view part, bool asDirectory) {
  NamePart result;
  if (asDirectory && Contains(part, '?')) return result;
  std::size_t point = part.find('.');
  result.name = std::string(part.substr(0, point));
  if (point != std::string_view::npos) result.extension = std::string(part.substr(point));
  const std::string& name = result.name;
  const std::string& extension = result.extension;
  if (name.empty() || name.size() > kLongestName) return result;
  if (Contains(name, '*') && (name.size() > 1 || asDirectory)) return result;
  if (extension.size() > kLongestExtension) return result;
  if (Contains(extension, '*') && (extension.size() > 2 || asDirectory)) return result;
  result.ok = true;
  return result;
}

std::string StripTrailingBackslash(std::string_view path) {
  if (path.size() > 1 && path.back() == '\\') path.remove_suffix(1);
  return std::string(path);
}

}  // namespace checks

#pragma once
// The result of a check of a file specification or command.

#include <cstdint>
#include <string>

namespace state {

enum class CommandClass : int {
  kBatchStatement = 0,
  kInternalCommand = 1,
  kProgram = 2,
  kBatchFile = 3,
  kBasicProgram = 4,
  kBasicaProgram = 5,
  kMenuFile = 6,
};

struct SpecParts {
  int resultCode = 0;
  CommandClass commandClass = CommandClass::kBatchStatement;
  int driveNumber = 0;
  std::string driveText;
  std::uint8_t driveFlags = 0;
  std::string directory;
  std::string name;
  std::string extension;
  std::string parameters;
  bool operator==(const SpecParts&) const = default;
};

}  // namespace state

// Feeds arbitrary texts, drive tables and default and command-processor drives (beyond H too)
// to the file-spec check: it must not crash, must read neither past the text nor outside the
// drive table, and must give one of its result codes with parts that keep to their limits.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "checks/validate_spec.hpp"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

void CheckParts(const state::SpecParts& parts, std::string_view text) {
  int code = parts.resultCode;
  Require(code == 0 || (code >= checks::kInvalidDrive && code <= checks::kInvalidCommand));
  Require(static_cast<int>(parts.commandClass) >= 0 && static_cast<int>(parts.commandClass) <= 6);
  Require(parts.parameters.size() <= text.size());
  if (code != 0) return;
  Require(parts.name.size() <= 8 && parts.extension.size() <= 4);
  if (!parts.directory.empty()) {
    Require(parts.directory.front() == '\\' && parts.directory.back() == '\\');
    Require(parts.directory.size() <= 62);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  checks::SpecContext context;
  for (std::uint8_t& flags : context.driveTable.bytes)
    flags = input.ConsumeIntegral<std::uint8_t>();
  context.defaultDrive = input.ConsumeIntegralInRange(0, 30);
  context.defaultDriveText = std::string(1, static_cast<char>('@' + context.defaultDrive)) + ":";
  context.shellDrive = input.ConsumeIntegralInRange(0, 30);
  context.shellDriveText = std::string(1, static_cast<char>('@' + context.shellDrive)) + ":";

  // The text in a buffer of its own size, so that a read past it is caught.
  std::string bytes = input.ConsumeRemainingBytesAsString();
  std::unique_ptr<char[]> buffer(new char[bytes.size()]);
  bytes.copy(buffer.get(), bytes.size());
  std::string_view text(buffer.get(), bytes.size());

  CheckParts(checks::ValidateSpec(text, context), text);
  int p = checks::FindDelimiter(text);
  Require(p >= 0 && static_cast<std::size_t>(p) <= text.size());
  if (p > 0) Require(checks::IsDelimiter(text[static_cast<std::size_t>(p - 1)]));
  checks::CheckNamePart(text, true);
  std::string stripped = checks::StripTrailingBackslash(text);
  Require(stripped.size() == text.size() || stripped.size() + 1 == text.size());
  return 0;
}

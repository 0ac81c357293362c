#include "command/dos_environment.hpp"

#include <algorithm>
#include <cctype>

#include "pc/session.hpp"

extern char** environ;

namespace command {
namespace {

constexpr std::string_view kMachinePrefix = "DARO_";

bool SameName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
}

// "NAME=value" and its NUL.
std::size_t EntrySize(std::string_view name, std::string_view value) {
  return name.size() + 1 + value.size() + 1;
}

}  // namespace

DosEnvironment DosEnvironment::FromProcess() {
  DosEnvironment environment;
  std::optional<std::string> dosPath;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    std::string_view text(*entry);
    std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0) continue;
    std::string name(text.substr(0, equals));
    std::string value(text.substr(equals + 1));
    if (name == "PATH") {
      environment.hostPath = value;
    } else if (name == pc::kDosPathVariable) {
      dosPath = value;
    } else if (IsMachineVariable(name)) {
      environment.machineVariables.emplace_back(text);
    } else {
      environment.entries_.emplace_back(std::move(name), std::move(value));
    }
  }
  // What the process inherited is kept whole, however large.
  if (dosPath && !dosPath->empty()) environment.entries_.emplace_back("PATH", *dosPath);
  return environment;
}

bool DosEnvironment::IsMachineVariable(std::string_view name) {
  return name.size() >= kMachinePrefix.size() &&
         SameName(name.substr(0, kMachinePrefix.size()), kMachinePrefix);
}

std::optional<std::string> DosEnvironment::Get(std::string_view name) const {
  for (const auto& [key, value] : entries_) {
    if (SameName(key, name)) return value;
  }
  return std::nullopt;
}

std::size_t DosEnvironment::Size() const {
  std::size_t size = 1;  // the NUL after the last string
  for (const auto& [name, value] : entries_) size += EntrySize(name, value);
  return size;
}

DosEnvironment::SetOutcome DosEnvironment::Set(std::string_view name, std::string_view value) {
  if (IsMachineVariable(name)) return SetOutcome::kMachineVariable;
  auto found =
      std::ranges::find_if(entries_, [&](const auto& e) { return SameName(e.first, name); });
  std::size_t before = found != entries_.end() ? EntrySize(found->first, found->second) : 0;
  std::size_t after = value.empty() ? 0 : EntrySize(name, value);
  if (after > before && Size() - before + after > kSize) return SetOutcome::kOutOfSpace;
  if (value.empty()) {
    if (found != entries_.end()) entries_.erase(found);
  } else if (found != entries_.end()) {
    found->second = value;
  } else {
    entries_.emplace_back(std::string(name), std::string(value));
  }
  return SetOutcome::kDone;
}

std::vector<std::string> DosEnvironment::ForChild() const {
  std::vector<std::string> strings;
  for (const auto& [name, value] : entries_) {
    if (SameName(name, "PATH")) {
      strings.push_back(std::string(pc::kDosPathVariable) + "=" + value);
    } else {
      strings.push_back(name + "=" + value);
    }
  }
  strings.insert(strings.end(), machineVariables.begin(), machineVariables.end());
  if (!hostPath.empty()) strings.push_back("PATH=" + hostPath);
  return strings;
}

}  // namespace command

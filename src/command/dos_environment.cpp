/*
 * Sorts the strings the process inherited into DOS, host and machine variables, and joins them
 * again for a child. FromProcess does the sorting; Get, Set and Size then work on the DOS entries
 * alone. ForChild also writes the list of DOS names that RecordedDosNames reads in a command
 * processor started from here, so those two must agree on its form.
 */
#include "command/dos_environment.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "home/session.hpp"

extern char** environ;

namespace command {
namespace {

constexpr std::string_view kMachinePrefix = "DARO_";

bool SameName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    // toupper is undefined for negative values, which a plain char above 127 can have.
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
}

// "NAME=value" and its NUL.
std::size_t EntrySize(std::string_view name, std::string_view value) {
  // PATH with the value C:\DOS takes 4 + 1 + 6 + 1 = 12 bytes.
  return name.size() + 1 + value.size() + 1;
}

// The names of the DOS variables as the session recorded them, or nothing without a record.
std::optional<std::vector<std::string>> RecordedDosNames() {
  const char* record = std::getenv(pc::kDosNamesVariable);
  // No record and an empty one differ: without a record the inherited variables count as DOS ones,
  // with an empty one they go to the host's.
  if (record == nullptr) return std::nullopt;
  std::vector<std::string> names;
  std::string_view rest(record);
  // The mark ends a name rather than separating two, so text after the last mark is not taken.
  for (std::size_t end; (end = rest.find(pc::kDosNameEnd)) != std::string_view::npos;) {
    if (end > 0) names.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end + 1);
  }
  return names;
}

}  // namespace

DosEnvironment DosEnvironment::FromProcess() {
  DosEnvironment environment;
  std::optional<std::vector<std::string>> dosNames = RecordedDosNames();
  std::optional<std::string> dosPath;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    std::string_view text(*entry);
    std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0) continue;
    std::string name(text.substr(0, equals));
    std::string value(text.substr(equals + 1));
    // The names that carry DOS data are tested before IsMachineVariable, whose prefix would claim
    // them too and pass the inherited strings on to children beside the fresh ones.
    if (name == "PATH") {
      environment.hostPath = value;
    } else if (name == pc::kDosPathVariable) {
      dosPath = value;
    } else if (name == pc::kDosNamesVariable) {
      continue;  // made afresh for each child from the DOS variables of the time
    } else if (IsMachineVariable(name)) {
      environment.machineVariables.emplace_back(text);
    } else if (!dosNames) {
      environment.entries_.emplace_back(std::move(name), std::move(value));
    } else if (std::ranges::find(*dosNames, name) == dosNames->end()) {
      // A recorded name is not stored here; the loop below adds it in its recorded place.
      environment.hostVariables.emplace_back(text);
    }
  }
  // The DOS variables in the order the session recorded them; without a record PATH comes
  // last. What the process inherited is kept whole, however large.
  std::vector<std::string> order = dosNames.value_or(std::vector<std::string>{"PATH"});
  if (std::ranges::find(order, "PATH") == order.end()) order.emplace_back("PATH");
  for (const std::string& name : order) {
    if (name == "PATH") {
      if (dosPath && !dosPath->empty()) environment.entries_.emplace_back("PATH", *dosPath);
    } else if (const char* value = dosNames ? std::getenv(name.c_str()) : nullptr) {
      // A recorded name that is no longer in the environment is skipped.
      environment.entries_.emplace_back(name, value);
    }
  }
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
  // Size() already counts the old entry, so the subtraction cannot wrap. Changing X=ABC (6 bytes)
  // to X=ABCDE (8) at a size of 32766 gives exactly 32768 and fits; at 32767 it is refused.
  if (after > before && Size() - before + after > kSize) return SetOutcome::kOutOfSpace;
  if (value.empty()) {
    // Removing a variable that is not set changes nothing and still counts as done.
    if (found != entries_.end()) entries_.erase(found);
  } else if (found != entries_.end()) {
    // Only the value is replaced, so the variable keeps its place in the order SET shows.
    found->second = value;
  } else {
    entries_.emplace_back(std::string(name), std::string(value));
  }
  return SetOutcome::kDone;
}

std::vector<std::string> DosEnvironment::ForChild() const {
  std::vector<std::string> strings;
  std::string names;
  for (const auto& [name, value] : entries_) {
    if (SameName(name, "PATH")) {
      strings.push_back(std::string(pc::kDosPathVariable) + "=" + value);
      names += std::string("PATH") + pc::kDosNameEnd;
    } else {
      strings.push_back(name + "=" + value);
      names += name + pc::kDosNameEnd;
    }
  }
  // Sent even when there are no names, so that the child does not take the host's variables for
  // DOS ones.
  strings.push_back(std::string(pc::kDosNamesVariable) + "=" + names);
  for (const std::string& host : hostVariables) {
    std::string_view name = std::string_view(host).substr(0, host.find('='));
    if (!Get(name)) strings.push_back(host);  // a DOS variable of the same name replaces it
  }
  strings.insert(strings.end(), machineVariables.begin(), machineVariables.end());
  if (!hostPath.empty()) strings.push_back("PATH=" + hostPath);
  return strings;
}

}  // namespace command

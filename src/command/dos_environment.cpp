#include "command/dos_environment.hpp"

#include <algorithm>
#include <cctype>

#include "pc/session.hpp"

extern char** environ;

namespace command {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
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
    } else {
      environment.entries_.emplace_back(std::move(name), std::move(value));
    }
  }
  if (dosPath) environment.Set("PATH", *dosPath);
  return environment;
}

std::optional<std::string> DosEnvironment::Get(std::string_view name) const {
  for (const auto& [key, value] : entries_) {
    if (SameName(key, name)) return value;
  }
  return std::nullopt;
}

void DosEnvironment::Set(std::string_view name, std::string_view value) {
  auto found = std::ranges::find_if(entries_, [&](const auto& e) { return SameName(e.first, name); });
  if (value.empty()) {
    if (found != entries_.end()) entries_.erase(found);
  } else if (found != entries_.end()) {
    found->second = value;
  } else {
    entries_.emplace_back(std::string(name), std::string(value));
  }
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
  if (!hostPath.empty()) strings.push_back("PATH=" + hostPath);
  return strings;
}

}  // namespace command

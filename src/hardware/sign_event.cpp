/*
 * Translates sign events to their log words and back through one table, so that both directions
 * agree.
 */
#include "hardware/sign_event.hpp"

#include <array>
#include <utility>

namespace pc {
namespace {

constexpr std::array<std::pair<SignEventKind, std::string_view>, 4> kNames{{
    {SignEventKind::kSignOn, "sign-on"},
    {SignEventKind::kSignOff, "sign-off"},
    {SignEventKind::kIdleSignOff, "idle-sign-off"},
    {SignEventKind::kRefusedCode, "refused-code"},
}};

}  // namespace

std::string_view SignEventName(SignEventKind kind) {
  for (const auto& [each, name] : kNames) {
    if (each == kind) return name;
  }
  // A kind without a row gives an empty view; a new kind needs its row and a larger array size.
  return {};
}

std::optional<SignEventKind> ParseSignEventName(std::string_view name) {
  for (const auto& [kind, each] : kNames) {
    if (each == name) return kind;
  }
  return std::nullopt;
}

}  // namespace pc

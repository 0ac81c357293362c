#pragma once
// A sign-on, a sign-off or a refused sign-on code on the machine, as the shell reports it for
// the audit trail. It names the user by number, never by code.

#include <optional>
#include <string_view>

namespace pc {

enum class SignEventKind {
  kSignOn,
  kSignOff,      // by a key: F10, or Ctrl+Break in a field
  kIdleSignOff,  // the idle limit of a field or of the message queue ran out
  kRefusedCode,  // five characters typed that are nobody's code
};

struct SignEvent {
  SignEventKind kind = SignEventKind::kSignOn;
  int user = 0;   // 1..24; 0 for a refused code
  int level = 0;  // the user's level; 0 for a refused code

  friend bool operator==(const SignEvent&, const SignEvent&) = default;
};

// "sign-on", "sign-off", "idle-sign-off", "refused-code": the words of the job log.
std::string_view SignEventName(SignEventKind kind);
std::optional<SignEventKind> ParseSignEventName(std::string_view name);

}  // namespace pc

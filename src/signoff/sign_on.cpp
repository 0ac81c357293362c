#include "signoff/sign_on.hpp"

namespace signoff {

// Placeholder until sign-on is built.
std::optional<core::ScreenId> TakeSignOnKey(core::Shell&, int) {
  return std::nullopt;
}

}  // namespace signoff

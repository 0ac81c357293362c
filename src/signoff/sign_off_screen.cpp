#include "signoff/sign_off_screen.hpp"

#include "core/not_yet_available.hpp"

namespace signoff {

// Placeholder until the screen is built.
core::ScreenId ShowSignOffScreen(core::Shell&) {
  throw core::NotYetAvailable("the sign-off screen");
}

}  // namespace signoff

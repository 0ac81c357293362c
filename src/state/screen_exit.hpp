#pragma once
// A way out of a screen that abandons its work at once, from however deep inside it: the field
// editor's idle limit and the error trap's Abort. Thrown where the screen gives up and caught by
// the one loop that runs the screens, which goes on where the exit says.

#include "state/screen_id.hpp"

namespace state {

struct Shell;

class ScreenExit {
 public:
  virtual ~ScreenExit() = default;
  // Does what leaving the screen this way asks of the shell; names the screen that follows.
  virtual ScreenId Resume(Shell& shell) const = 0;
};

}  // namespace state

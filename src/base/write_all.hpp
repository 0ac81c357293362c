#pragma once
// Writing the whole of a text to a descriptor, where write(2) may take only a part of it or be
// interrupted by a signal.

#include <string_view>

namespace pc {

// Writes all of `bytes` to `fd`, again after each interruption by a signal. Returns false when
// the descriptor takes no more; errno is then as write(2) left it. Async-signal-safe: it calls
// write(2) alone, so the signal handlers that restore the terminal use it too.
[[nodiscard]] bool WriteAll(int fd, std::string_view bytes);

}  // namespace pc

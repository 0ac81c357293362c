#pragma once
// DOS's question when a device fails: the failure ("Write fault error writing device PRN"),
// then "Abort, Retry, Ignore?" until one of the three is typed.

#include <string_view>

#include "command/console.hpp"

namespace command {

enum class CriticalAnswer { kAbort, kRetry, kIgnore };

// Asked on the operator's console, whatever is redirected. The end of the input, and Ctrl+C,
// are Abort: nobody is there to answer.
CriticalAnswer AskCriticalError(Console& console, std::string_view failure);

}  // namespace command

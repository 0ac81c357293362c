#pragma once
// A duration as the POSIX calls that wait (sigtimedwait, ppoll) take it.

#include <time.h>

#include <chrono>

namespace pc {

inline timespec ToTimespec(std::chrono::nanoseconds wait) {
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait);
  return timespec{static_cast<time_t>(seconds.count()),
                  static_cast<long>((wait - seconds).count())};
}

}  // namespace pc

/*
 * Reads the wall clock as local date and time fields, and the steady clock for measuring waits.
 */
#include "base/clock.hpp"

#include <ctime>

namespace pc {

DateTime SystemClock::Now() const {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  ::localtime_r(&now.tv_sec, &local);
  // tm counts years from 1900 and months from 0; 987,654,321 ns become 98 hundredths, cut off
  // rather than rounded.
  return DateTime{local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday,        local.tm_wday,
                  local.tm_hour,        local.tm_min,
                  local.tm_sec,         static_cast<int>(now.tv_nsec / 10'000'000)};
}

Clock::Duration SystemClock::Monotonic() const {
  return std::chrono::steady_clock::now().time_since_epoch();
}

}  // namespace pc

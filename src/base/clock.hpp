#pragma once
// The time of day and the date, and a monotonic clock for measuring waits. The system clock is
// the real one (libfaketime moves it for tests); the test machine has a virtual clock that moves
// only while the program waits.

#include <chrono>

namespace pc {

struct DateTime {
  int year = 1980, month = 1, day = 1;
  int weekday = 2;  // 0 = Sunday
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

class Clock {
 public:
  using Duration = std::chrono::nanoseconds;
  virtual ~Clock() = default;
  virtual DateTime Now() const = 0;
  // Time since an arbitrary start, never going back.
  virtual Duration Monotonic() const = 0;
};

class SystemClock final : public Clock {
 public:
  DateTime Now() const override;
  Duration Monotonic() const override;
};

}  // namespace pc

#include "hardware/change_time.hpp"

namespace pc {
namespace {

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

}  // namespace

bool ChangeTimeVouches(const timespec& changed, const timespec& listedAt) {
  timespec latest = changed;
  if (changed.tv_nsec == 0) ++latest.tv_sec;  // perhaps cut to its second
  return Before(latest, listedAt);
}

}  // namespace pc

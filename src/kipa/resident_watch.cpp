#include "kipa/resident_watch.hpp"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>

#include "base/timespec.hpp"
#include "hardware/resident_layout.hpp"
#include "kipa/store_watch.hpp"
#include "telo/store_file.hpp"

namespace kipa {
namespace {

namespace layout = pc::resident;

constexpr std::uint8_t kPending = 1;
constexpr std::uint8_t kDue = 2;
constexpr std::uint8_t kEndOfList = 0xFF;
// A leap second or a clock set back by a hair must not turn the wait into a spin.
constexpr std::chrono::milliseconds kShortestWait{10};

// The shell's rule: due from its hour and minute to the end of the day.
bool AnyMessageDue(std::span<const std::uint8_t> resident, const pc::DateTime& now) {
  auto block = resident.subspan(layout::kMessageBlockOffset, layout::kMessageBlockSize);
  for (std::size_t k = 0; k < layout::kMessageRecords; ++k) {
    int minute = block[k * layout::kMessageRecordSize];
    int hour = block[k * layout::kMessageRecordSize + 1];
    if (minute == kEndOfList) break;
    if (hour < now.hour || (hour == now.hour && minute <= now.minute)) return true;
  }
  return false;
}

std::chrono::milliseconds UntilNextMinute(const pc::DateTime& now) {
  std::chrono::milliseconds intoMinute{now.second * 1000 + now.hundredths * 10};
  return std::max(std::chrono::milliseconds{60'000} - intoMinute, kShortestWait);
}

sigset_t StopSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int stop : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&set, stop);
  return set;
}

}  // namespace

WatchStep NextWatchStep(std::span<const std::uint8_t> resident, const pc::DateTime& now) {
  std::uint8_t status = resident[layout::kMessageStatus];
  if (status == kPending && AnyMessageDue(resident, now)) status = kDue;
  return WatchStep{status, UntilNextMinute(now)};
}

int WatchResident(const pc::MachineHome& home) {
  pc::StateFile resident = home.OpenResident();
  // The stop signals are taken only while waiting, so none is lost between two waits.
  sigset_t stops = StopSignals();
  ::sigprocmask(SIG_BLOCK, &stops, nullptr);
  pid_t parent = ::getppid();
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  // Out of the terminal's foreground group: Ctrl+C or Ctrl+Z typed for a job is not for us.
  ::setpgid(0, 0);
  pc::SystemClock clock;
  std::optional<StoreVersion> store = StoreVersionOf(telo::StoreFilePath(home.dir()));
  // A parent that died before the death signal was asked for shows as a new parent.
  while (::getppid() == parent) {
    pc::DateTime now = clock.Now();
    store = TakeInChangedStore(home.dir(), store, now, resident.bytes());
    WatchStep step = NextWatchStep(resident.bytes(), now);
    if (step.status != resident.bytes()[layout::kMessageStatus]) {
      resident.bytes()[layout::kMessageStatus] = step.status;
    }
    timespec wait = pc::ToTimespec(step.wait);
    if (::sigtimedwait(&stops, nullptr, &wait) > 0) break;
  }
  return 0;
}

}  // namespace kipa

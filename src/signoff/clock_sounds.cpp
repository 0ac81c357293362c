#include "signoff/clock_sounds.hpp"

#include <algorithm>
#include <string>

namespace signoff {

using state::SignOffState;

namespace {

// Two short high beeps.
constexpr char kMinuteBeep[] = "MBMNT120O6L16CP32C";
// Four phrases of low quarter notes, each ending on a long note and a rest.
constexpr char kChime[] = "MBMLT80O1L4AFGC..P4CGAF..P4CAGC..P4CGAF..P2";
// A low F for each hour, in long detached notes; X takes the notes.
constexpr char kHourStrike[] = "MBMSL2T70O0X";

constexpr int kHourUnitsPosition = 2;
constexpr int kMinuteUnitsPosition = 5;
constexpr int kSignOffPage = 3;
// Status 2 and up means messages are due; the alarm switch lowers the bar by one.
constexpr int kBeepAbove = 2;

}  // namespace

void SoundClockChange(state::Shell& shell, int position, int hour) {
  const SignOffState& signOff = shell.signOff;
  if (position == kMinuteUnitsPosition) {
    // The loader changes the status while the shell runs, so it is read at each change.
    int status = shell.area.ReadMessageStatus();
    if (status + (signOff.clock.alarmOn ? 1 : 0) > kBeepAbove) shell.sound.PlayMusic(kMinuteBeep);
  }
  // Until the screen is on view (the first clock pass of a visit) the hour is only being drawn.
  if (position == kHourUnitsPosition && shell.state.visiblePage == kSignOffPage) {
    if (signOff.clock.chimeOn) shell.sound.PlayMusic(kChime);
    if (signOff.clock.strikeOn) {
      shell.sound.PlayMusic(kHourStrike,
                            {std::string(static_cast<std::size_t>(std::max(hour, 0)), 'F')});
    }
  }
}

}  // namespace signoff

#include "kipa/show_page.hpp"

#include <algorithm>
#include <chrono>
#include <vector>

#include "hardware/video_memory.hpp"
#include "terminal/terminal_display.hpp"
#include "terminal/terminal_keyboard.hpp"
#include "terminal/terminal_session.hpp"

namespace kipa {

int ShowPage(const pc::MachineHome& home, int page) {
  pc::StateFile live = home.OpenVideo();
  // The page is shown from a copy, so the machine's own visible page stays as it is.
  std::vector<std::uint8_t> seen(live.bytes().begin(), live.bytes().end());
  std::vector<std::uint8_t> copy = seen;
  pc::VideoMemory video(copy);
  pc::TerminalSession session;
  pc::TerminalDisplay display(session, video);
  pc::TerminalKeyboard keyboard(session.fd());
  keyboard.SetWake(session.WakeFd(), [&] { display.HandleTerminalEvents(); });
  constexpr std::chrono::milliseconds kFollow(250);
  video.SetVisiblePage(page);
  if (page == 0) display.Redraw();  // the normal screen shows the host's shell, not page 0
  display.Show(video);
  while (!keyboard.ReadKey(kFollow)) {
    if (std::equal(seen.begin(), seen.end(), live.bytes().begin())) continue;
    std::copy(live.bytes().begin(), live.bytes().end(), seen.begin());
    copy = seen;
    video.SetVisiblePage(page);
    display.Redraw();  // the copy changed behind the display's back
    display.Show(video);
  }
  video.SetVisiblePage(0);
  display.Show(video);
  return 0;
}

}  // namespace kipa

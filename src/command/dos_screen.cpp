#include "command/dos_screen.hpp"

#include <string>

#include "pc/write_all.hpp"

namespace command {

DosScreen::DosScreen(int keyboardFd, int screenFd, pc::VideoMemory& video)
    : keyboardFd_(keyboardFd), screenFd_(screenFd), emulator_(video) {}

void DosScreen::Show(std::string_view bytes) {
  (void)pc::WriteAll(screenFd_, bytes);  // output that cannot be written is lost, as DOS loses it
  modes_.See(bytes);
  emulator_.Feed(bytes);
  if (capture_) capture_(bytes);
}

void DosScreen::ShownByTerminal(std::string_view bytes) {
  emulator_.Feed(bytes);
  if (capture_) capture_(bytes);
}

void DosScreen::RestoreModes() {
  std::string restore = modes_.RestoreSequence();
  if (restore.empty()) return;
  (void)pc::WriteAll(screenFd_, restore);
  emulator_.Feed(restore);
}

void DosScreen::TakeUpPageZero() {
  emulator_.TakeCursorFromVideo();
}

void DosScreen::SetCapture(std::function<void(std::string_view)> capture) {
  capture_ = std::move(capture);
}

}  // namespace command

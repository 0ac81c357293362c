#include "command/dos_screen.hpp"

#include <atomic>
#include <string>

#include "base/write_all.hpp"

namespace command {
namespace {

// The DOS screen of this process, for the handler of an ending signal.
struct ScreenAtEnd {
  const pc::TerminalModeWatch* modes;
  int fd;
};
std::atomic<const ScreenAtEnd*> screenAtEnd{nullptr};

}  // namespace

DosScreen::DosScreen(int keyboardFd, int screenFd, pc::VideoMemory& video)
    : keyboardFd_(keyboardFd), screenFd_(screenFd), emulator_(video) {
  static ScreenAtEnd atEnd;
  atEnd = {&modes_, screenFd_};
  screenAtEnd = &atEnd;
}

DosScreen::~DosScreen() {
  screenAtEnd = nullptr;
}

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
  (void)pc::WriteAll(screenFd_, restore);
  emulator_.Feed(restore);
}

void RestoreModesAtEnd() {
  if (const ScreenAtEnd* atEnd = screenAtEnd.load()) atEnd->modes->WriteRestoreSequence(atEnd->fd);
}

void DosScreen::TakeUpPageZero() {
  emulator_.TakeCursorFromVideo();
}

void DosScreen::SetCapture(std::function<void(std::string_view)> capture) {
  capture_ = std::move(capture);
}

}  // namespace command

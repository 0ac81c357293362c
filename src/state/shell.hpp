#pragma once
// Everything one run of the shell works with, handed to every screen and operation.

#include <memory>

#include "dos/bios_keyboard.hpp"
#include "dos/bios_video.hpp"
#include "dos/dos_clock.hpp"
#include "dos/dos_file.hpp"
#include "dos/dos_services.hpp"
#include "dos/sound.hpp"
#include "state/menu_record.hpp"
#include "state/resident_area.hpp"
#include "state/shell_state.hpp"
#include "state/sign_off_state.hpp"

namespace state {

class ErrorTrap;

struct Shell {
  Shell(dos::DosServices& dosServices, dos::BiosVideo& biosVideo, dos::BiosKeyboard& biosKeyboard,
        dos::DosClock& dosClock, dos::Sound& speaker, ResidentArea& residentArea,
        ErrorTrap& errorTrap)
      : dos(dosServices),
        video(biosVideo),
        keyboard(biosKeyboard),
        clock(dosClock),
        sound(speaker),
        area(residentArea),
        trap(errorTrap) {}

  dos::DosServices& dos;
  dos::BiosVideo& video;
  dos::BiosKeyboard& keyboard;
  dos::DosClock& clock;
  dos::Sound& sound;
  ResidentArea& area;
  ErrorTrap& trap;
  ShellState state;
  FixedTexts texts;
  WorkingEntry workingEntry;               // every entry shown, selected, edited or opened
  MenuRecord currentMenu;                  // the menu whose file is open (its level is not used)
  std::unique_ptr<dos::DosFile> menuFile;  // the current menu's, while it is open
  SignOffState signOff;                    // the sign-off screen's own, for the whole run
  int exitCode = 0;                        // of the process, once the run ends
};

}  // namespace state

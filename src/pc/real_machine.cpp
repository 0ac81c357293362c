/*
 * Builds the emulated PC from an opened home and the terminal session, and hands it a copy of the
 * process's environment. Members are constructed in the order the class declares them, so each
 * initializer may use only those declared before it.
 */
#include "pc/real_machine.hpp"

#include <unistd.h>

#include "home/session.hpp"
#include "sound/speaker_factory.hpp"

extern char** environ;

namespace pc {

std::vector<std::string> ProcessEnvironment() {
  std::vector<std::string> strings;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    strings.emplace_back(*entry);
  }
  return strings;
}

RealMachine::RealMachine(const MachineHome& home)
    : opened_(home.Open()),
      video_(opened_.video.bytes()),
      dos_(opened_.dos.bytes()),
      drives_(opened_.config, dos_),
      display_(session_, video_),
      keyboard_(session_.fd()),
      speaker_(MakeSpeaker({opened_.config.sound, SoundFromEnvironment(), opened_.config.home,
                            clock_, [this] { session_.Write("\a"); }})) {
  keyboard_.SetWake(session_.WakeFd(), [this] { display_.HandleTerminalEvents(); });
  machine_ = std::unique_ptr<Machine>(
      new Machine{video_, display_, keyboard_, clock_, *speaker_, opened_.resident.bytes(), dos_,
                  drives_, opened_.config, ProcessEnvironment(), EndSession});
}

// What the program left on the screen stays there after it ends.
RealMachine::~RealMachine() {
  // Runs before the members are destroyed, so display_, session_ and the mapped video memory are
  // all still usable.
  display_.Show(video_);
}

}  // namespace pc

/*
 * Passes the shell's keyboard requests on to the emulated machine: a wait goes through the machine
 * itself, key tests and lock states through its keyboard.
 */
#include "dos/bios_keyboard.hpp"

#include "hardware/machine.hpp"

namespace dos {

std::optional<pc::KeyPress> BiosKeyboard::WaitKey(
    std::optional<std::chrono::milliseconds> timeout) {
  return machine_.WaitKey(timeout);
}

bool BiosKeyboard::KeyWaiting() {
  return machine_.keyboard.KeyWaiting();
}

pc::LockStates BiosKeyboard::Locks() const {
  return machine_.keyboard.Locks();
}

void BiosKeyboard::SetLocks(pc::LockStates locks) {
  machine_.keyboard.SetLocks(locks);
}

}  // namespace dos

#pragma once
// `kipa show PAGE`: shows one video page of the machine on the terminal as it stands, and
// follows its changes, until a key is pressed. Nothing of the machine's state is changed.

#include "home/machine_home.hpp"

namespace kipa {

int ShowPage(const pc::MachineHome& home, int page);

}  // namespace kipa

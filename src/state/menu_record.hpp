#pragma once
// One entry of a menu: its title, the volume label of its medium, its file specification and
// its security level.

#include <string>

namespace state {

struct MenuRecord {
  std::string title;     // at most 30 characters
  std::string volumeId;  // at most 11
  std::string fileSpec;  // at most 128
  int securityLevel = 0;
};

// The entry the shell works on: a record, and where in the open menu file it belongs (1..41),
// or 0 for a command typed on the main menu.
struct WorkingEntry : MenuRecord {
  int recordNumber = 0;
};

}  // namespace state

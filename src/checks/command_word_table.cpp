/*
 * Finds a word by linear search, turning its index into a position from 1.
 */
#include "checks/command_word_table.hpp"

#include <algorithm>

namespace checks {

int FindCommandWord(std::string_view name) {
  auto word = std::find(kCommandWords.begin(), kCommandWords.end(), name);
  if (word == kCommandWords.end()) return 0;
  return static_cast<int>(word - kCommandWords.begin()) + 1;
}

}  // namespace checks

#pragma once
// One row of the message queue screen's list.

#include <string>

#include "state/resident_area.hpp"

namespace queues {

// Columns 1..79 of the row of `message`: the recipient as stored from column 17, the due time
// HH:MM from column 39, the record number right-aligned in columns 57..61, blanks elsewhere.
std::string MessageRowText(const state::MessageRecord& message);

}  // namespace queues

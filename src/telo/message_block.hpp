#pragma once
// The message block of resident.bin and the status byte beside it, as the shell reads them:
// the day's messages in the order they fall due.

#include <cstdint>
#include <span>
#include <vector>

#include "base/clock.hpp"
#include "telo/message.hpp"
#include "telo/message_store.hpp"

namespace telo {

enum class MessageStatus : std::uint8_t { kNone = 0, kPending = 1, kDue = 2 };

// A message falls due at its minute and stays due for the rest of the day.
inline bool IsDue(const TimeOfDay& due, const TimeOfDay& now) {
  return due <= now;
}

// Writes the first 50 of `today` (already in order of due time) into the message block of
// `resident`, ended by 0xFF when there are fewer, and sets the status byte for `now`.
// The update day is left to the caller.
void FillMessageBlock(const std::vector<Message>& today, const TimeOfDay& now,
                      std::span<std::uint8_t> resident);
// The same with the messages of `store` due on the day of `now`, and the status for its minute.
void FillTodaysMessages(const MessageStore& store, const pc::DateTime& now,
                        std::span<std::uint8_t> resident);

}  // namespace telo

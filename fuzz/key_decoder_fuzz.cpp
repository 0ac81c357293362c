// Feeds arbitrary bytes with arbitrary gaps between them to the key decoder: it must not
// crash, every key it gives must be a real PC key, and it must never hold more than a
// sequence's worth of bytes.

#include <fuzzer/FuzzedDataProvider.h>

#include <chrono>
#include <cstdlib>

#include "hardware/key_names.hpp"
#include "terminal/key_decoder.hpp"

namespace {

void Check(const std::vector<pc::KeyPress>& keys, const pc::KeyDecoder& decoder) {
  for (pc::KeyPress key : keys) {
    if (!pc::KeyName(key)) std::abort();
  }
  if (decoder.PendingBytes() > pc::kMaxPendingBytes) std::abort();
  if (decoder.Deadline().has_value() != (decoder.PendingBytes() > 0)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  pc::KeyDecoder decoder;
  pc::Clock::Duration now{0};
  while (input.remaining_bytes() > 0) {
    // Mostly bursts as a terminal sends them, sometimes a pause around the Escape wait.
    if (input.ConsumeBool()) {
      now += std::chrono::milliseconds(input.ConsumeIntegralInRange<int>(0, 100));
      Check(decoder.Expire(now), decoder);
    }
    Check(decoder.Feed(input.ConsumeIntegral<std::uint8_t>(), now), decoder);
  }
  now += std::chrono::seconds(1);
  Check(decoder.Expire(now), decoder);
  if (decoder.PendingBytes() != 0) std::abort();
  return 0;
}

#include "sound/internal/wav_speaker.hpp"

#include <array>
#include <string_view>
#include <system_error>
#include <vector>

namespace pc {

namespace {

constexpr std::size_t kHeaderBytes = 44;
// The RIFF sizes are 32 bits; a file that reaches them takes no more sound.
constexpr std::uint64_t kMostDataBytes = 0xFFFFFFFFu - (kHeaderBytes - 8) - 1;
constexpr std::size_t kChunkSamples = 4096;

using Header = std::array<char, kHeaderBytes>;

void Put(Header& header, std::size_t at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) header[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

void Put(Header& header, std::size_t at, std::string_view tag) {
  tag.copy(header.data() + at, tag.size());
}

Header MakeHeader(std::uint32_t dataBytes) {
  Header header{};
  Put(header, 0, "RIFF");
  Put(header, 4, static_cast<std::uint32_t>(kHeaderBytes - 8 + dataBytes), 4);
  Put(header, 8, "WAVEfmt ");
  Put(header, 16, 16, 4);  // size of the format block
  Put(header, 20, 1, 2);   // PCM
  Put(header, 22, 1, 2);   // mono
  Put(header, 24, kSampleRate, 4);
  Put(header, 28, kSampleRate * 2, 4);  // bytes a second
  Put(header, 32, 2, 2);                // bytes a sample
  Put(header, 34, 16, 2);               // bits a sample
  Put(header, 36, "data");
  Put(header, 40, dataBytes, 4);
  return header;
}

// Whether `header` is one this speaker writes, whatever its sizes say.
bool IsOurHeader(const Header& header) {
  Header expected = MakeHeader(0);
  auto same = [&](std::size_t from, std::size_t to) {
    return std::equal(header.begin() + from, header.begin() + to, expected.begin() + from);
  };
  return same(0, 4) && same(8, 40);
}

}  // namespace

WavSpeaker::WavSpeaker(const Clock& clock, std::filesystem::path file, std::function<void()> bell)
    : ClockedSpeaker(clock), path_(std::move(file)), bell_(std::move(bell)) {}

void WavSpeaker::Play(std::span<const Tone> tones) {
  bool afterQuiet = !IsSounding();
  Schedule(tones);
  if (!tones.empty() && Open()) Write(afterQuiet, tones);
}

void WavSpeaker::Alert(const Tone& tone) {
  if (Open()) {
    Play(std::span(&tone, 1));
  } else if (bell_) {
    bell_();
  }
}

bool WavSpeaker::Open() {
  if (state_ != State::kNotOpened) return state_ == State::kOpen;
  state_ = State::kUnusable;
  std::error_code error;
  std::uintmax_t size =
      std::filesystem::exists(path_, error) ? std::filesystem::file_size(path_, error) : 0;
  if (error) return false;
  if (size == 0) {
    file_.open(path_, std::ios::out | std::ios::binary | std::ios::trunc);
    file_.close();
  }
  file_.open(path_, std::ios::in | std::ios::out | std::ios::binary);
  if (!file_) return false;
  if (size > 0) {
    Header header{};
    if (size < kHeaderBytes || !file_.read(header.data(), header.size()) || !IsOurHeader(header)) {
      file_.close();
      return false;
    }
    // The samples actually in the file count, whatever the header says: a run that ended
    // between writing samples and the header loses nothing.
    dataBytes_ = static_cast<std::uint32_t>(
        std::min<std::uintmax_t>(size - kHeaderBytes, kMostDataBytes) & ~1u);
  }
  WriteHeader();
  if (!file_) return false;
  state_ = State::kOpen;
  return true;
}

// The quiet before a tune, however long it was (or an earlier run's end), is written as the
// short silence only; a tune queued behind one that still sounds joins it, as it would sound.
void WavSpeaker::Write(bool afterQuiet, std::span<const Tone> tones) {
  file_.seekp(static_cast<std::streamoff>(kHeaderBytes + dataBytes_));
  bool written = !afterQuiet || dataBytes_ == 0 || WriteTone({0, kSilenceBetweenTunes});
  for (std::size_t i = 0; written && i < tones.size(); ++i) written = WriteTone(tones[i]);
  WriteHeader();
}

// False when the file has no room left for the whole tone; what fits of it is written.
bool WavSpeaker::WriteTone(const Tone& tone) {
  std::array<std::int16_t, kChunkSamples> samples;
  std::vector<char> bytes;
  wave_.Start(tone);
  while (!wave_.Done()) {
    std::size_t count = wave_.Fill(samples);
    if (dataBytes_ + 2 * count > kMostDataBytes) return false;
    bytes.clear();
    for (std::size_t i = 0; i < count; ++i) {
      auto sample = static_cast<std::uint16_t>(samples[i]);
      bytes.push_back(static_cast<char>(sample & 0xFF));
      bytes.push_back(static_cast<char>(sample >> 8));
    }
    file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    dataBytes_ += static_cast<std::uint32_t>(bytes.size());
  }
  return true;
}

// A failed write (a full disk) leaves the file as its last good header says; nothing more is
// written to it.
void WavSpeaker::WriteHeader() {
  Header header = MakeHeader(dataBytes_);
  file_.seekp(0);
  file_.write(header.data(), header.size());
  file_.flush();
  if (!file_) {
    file_.close();
    state_ = State::kUnusable;
  }
}

}  // namespace pc

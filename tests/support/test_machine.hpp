#pragma once
// The test machine: an emulated PC made of buffers, with a scripted keyboard, a virtual clock
// that moves only while the program waits, a speaker that records what it was asked to sound,
// and drives in a temporary directory.

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "hardware/machine.hpp"
#include "support/temporary_directory.hpp"

namespace testing_machine {

using std::chrono::milliseconds;

class VirtualClock final : public pc::Clock {
 public:
  explicit VirtualClock(pc::DateTime start = {2026, 12, 22, 2, 9, 30, 0, 0});
  pc::DateTime Now() const override;
  Duration Monotonic() const override { return elapsed_; }
  void Advance(Duration by) { elapsed_ += by; }
  void Set(pc::DateTime start);

 private:
  std::chrono::sys_seconds start_;
  Duration elapsed_{0};
};

// Thrown when the program waits for a key that the script does not have, so a test that
// forgets a key fails instead of hanging.
class ScriptExhausted : public std::runtime_error {
 public:
  ScriptExhausted() : std::runtime_error("the keyboard script has no more keys") {}
};

class ScriptedKeyboard final : public pc::Keyboard {
 public:
  explicit ScriptedKeyboard(VirtualClock& clock) : clock_(clock) {}
  void Press(pc::KeyPress key) { script_.push_back({key, {}, {}}); }
  void Type(const std::string& text);  // character keys with their usual scan codes
  void Extended(std::uint8_t scan) { Press({0, scan}); }
  void Pause(milliseconds length) { script_.push_back({{}, length, {}}); }
  // Runs `check` when the program next waits for a key here, e.g. to read the screen then.
  void Then(std::function<void()> check) { script_.push_back({{}, {}, std::move(check)}); }
  bool Empty() const { return script_.empty(); }
  // How long the program may wait with nothing scripted before the test is stopped.
  void SetPatience(milliseconds patience) { patience_ = patience; }

  std::optional<pc::KeyPress> ReadKey(std::optional<milliseconds> timeout) override;
  bool KeyWaiting() override;
  pc::LockStates Locks() const override { return locks_; }
  void SetLocks(pc::LockStates locks) override { locks_ = locks; }

 private:
  VirtualClock& clock_;
  // One step of the script: a key, a pause, or a check (exactly one of them).
  struct Step {
    std::optional<pc::KeyPress> key;
    std::optional<milliseconds> pause;
    std::function<void()> check;
  };
  std::deque<Step> script_;
  pc::LockStates locks_;
  milliseconds patience_{std::chrono::hours(24)};
  milliseconds idle_{0};
};

struct RecordedTone {
  double frequencyHz;  // 0 for a rest
  pc::Clock::Duration length;
  pc::Clock::Duration at;  // when it starts sounding, on the virtual clock
};

// Records what it is asked to sound, each tone at the time it would start after those queued
// before it; sounding and waiting go by the virtual clock.
class RecordingSpeaker final : public pc::Speaker {
 public:
  explicit RecordingSpeaker(VirtualClock& clock) : clock_(clock) {}
  void Play(std::span<const pc::Tone> tones) override;
  bool IsSounding() const override { return clock_.Monotonic() < quietAt_; }
  // Moves the virtual clock on to the end of what is queued, as a real wait would take.
  void WaitUntilQuiet() override;
  // Records the tone, or rings the bell when the speaker is set to have no device.
  void Alert(const pc::Tone& tone) override;
  bool HasDevice() const override { return hasDevice_; }

  void SetHasDevice(bool hasDevice) { hasDevice_ = hasDevice; }
  const std::vector<RecordedTone>& tones() const { return tones_; }
  int bells() const { return bells_; }

 private:
  VirtualClock& clock_;
  std::vector<RecordedTone> tones_;
  pc::Clock::Duration quietAt_{0};
  bool hasDevice_ = true;
  int bells_ = 0;
};

class TestMachine {
 public:
  // Drives A: (removable, volume checked), B: (removable) and C: (hard disk) in a fresh
  // temporary directory; the environment holds COMSPEC=C:\COMMAND.COM.
  TestMachine();
  TestMachine(const TestMachine&) = delete;
  TestMachine& operator=(const TestMachine&) = delete;

  pc::Machine& machine() { return *machine_; }
  pc::VideoMemory& video() { return video_; }
  ScriptedKeyboard& keyboard() { return keyboard_; }
  VirtualClock& clock() { return clock_; }
  RecordingSpeaker& speaker() { return speaker_; }
  std::span<std::uint8_t> resident() { return resident_; }
  // The bytes of video.bin and dos.bin as the files hold them, to damage them in tests.
  std::span<std::uint8_t> videoBytes() { return videoBytes_; }
  std::span<std::uint8_t> dosBytes() { return dosBytes_; }
  pc::DosState& dos() { return dos_; }
  pc::MachineConfig& config() { return config_; }
  const std::filesystem::path& root() const { return root_; }
  // The host directory of drive n (1 = A).
  std::filesystem::path DriveDirectory(int drive) const { return config_.DriveDirectory(drive); }

  // Row r (1..25) of a page as text, and one cell (row, column 1-based).
  std::string Row(int page, int row) const;
  pc::Cell CellAt(int page, int row, int column) const;
  // How often the program asked to end the session (which the test machine does not do).
  int sessionEnds() const { return sessionEnds_; }
  // The sign-ons, sign-offs and refused codes the program put on the audit trail, in order.
  const std::vector<pc::SignEvent>& signEvents() const { return signEvents_; }
  // Writes text at row, column (1-based) of a page in an attribute.
  void Put(int page, int row, int column, const std::string& text, std::uint8_t attribute = 7);

 private:
  TemporaryDirectory temporary_;
  std::filesystem::path root_;
  std::vector<std::uint8_t> videoBytes_, residentBytes_, dosBytes_;
  pc::VideoMemory video_;
  pc::DosState dos_;
  pc::MachineConfig config_;
  VirtualClock clock_;
  ScriptedKeyboard keyboard_;
  RecordingSpeaker speaker_;
  pc::NoDisplay display_;
  std::span<std::uint8_t> resident_;
  std::unique_ptr<pc::Drives> drives_;
  std::unique_ptr<pc::Machine> machine_;
  int sessionEnds_ = 0;
  std::vector<pc::SignEvent> signEvents_;
};

}  // namespace testing_machine

/*
 * Builds a PC in memory for tests and runs it on virtual time. The scripted keyboard and the
 * speaker share one clock with the machine: waiting for a key or for quiet moves that clock on
 * instead of sleeping, so hours of program time cost no real waiting. The constructor fills the
 * drive directories, the configuration and the resident drive table, then wires them into the
 * machine. Tests read the screen back from video memory by rows counted from 1.
 */
#include "support/test_machine.hpp"

#include "hardware/key_names.hpp"
#include "hardware/resident_layout.hpp"

namespace testing_machine {

namespace chrono = std::chrono;

VirtualClock::VirtualClock(pc::DateTime start) {
  Set(start);
}

// Monotonic() starts again at zero too, while the speaker's quietAt_, measured on the same count,
// is not reset: set the time before any tones are played. The weekday and hundredths of `start`
// are not read.
void VirtualClock::Set(pc::DateTime start) {
  chrono::year_month_day date{chrono::year(start.year), chrono::month(start.month),
                              chrono::day(start.day)};
  start_ = chrono::sys_days(date) + chrono::hours(start.hour) + chrono::minutes(start.minute) +
           chrono::seconds(start.second);
  elapsed_ = Duration(0);
}

pc::DateTime VirtualClock::Now() const {
  auto now = start_ + chrono::duration_cast<chrono::seconds>(elapsed_);
  auto days = chrono::floor<chrono::days>(now);
  chrono::year_month_day date(days);
  chrono::hh_mm_ss time(now - days);
  // start_ holds whole seconds, so the hundredths come from the elapsed time alone: 61234 ms
  // leaves 234, which gives 23.
  auto hundredths = chrono::duration_cast<chrono::milliseconds>(elapsed_).count() % 1000 / 10;
  // The weekday is worked out from the date, Sunday being 0: 22 December 2026, a Tuesday, gives 2.
  return pc::DateTime{static_cast<int>(date.year()),
                      static_cast<int>(static_cast<unsigned>(date.month())),
                      static_cast<int>(static_cast<unsigned>(date.day())),
                      static_cast<int>(chrono::weekday(days).c_encoding()),
                      static_cast<int>(time.hours().count()),
                      static_cast<int>(time.minutes().count()),
                      static_cast<int>(time.seconds().count()),
                      static_cast<int>(hundredths)};
}

namespace {

// The scan code a PC keyboard gives with a character: control keys, then the main block.
std::uint8_t ScanCodeOf(char c) {
  switch (c) {
    case '\r':
      return 28;
    case '\t':
      return 15;
    case '\b':
      return 14;
    case 27:
      return 1;
    default:
      return pc::CharacterScanCode(static_cast<std::uint8_t>(c));
  }
}

}  // namespace

void ScriptedKeyboard::Type(const std::string& text) {
  for (char c : text) Press({static_cast<std::uint8_t>(c), ScanCodeOf(c)});
}

// Works through the script until a key turns up or the timeout is spent. With a pause of 300 ms
// before a key and a timeout of 100, two calls return nothing and shorten the pause to 200 and
// 100; the third uses it up and returns the key.
std::optional<pc::KeyPress> ScriptedKeyboard::ReadKey(std::optional<milliseconds> timeout) {
  while (!script_.empty()) {
    Step& step = script_.front();
    if (step.key) {
      pc::KeyPress pressed = *step.key;
      script_.pop_front();
      idle_ = milliseconds(0);
      return pressed;
    }
    if (step.check) {
      // Popping the step destroys it, so the check is moved out first; by the time it runs, the
      // script is consistent and the check may add steps.
      std::function<void()> run = std::move(step.check);
      script_.pop_front();
      run();
      continue;
    }
    milliseconds& pause = *step.pause;
    if (timeout && *timeout < pause) {
      clock_.Advance(*timeout);
      pause -= *timeout;
      return std::nullopt;
    }
    clock_.Advance(pause);
    if (timeout) *timeout -= pause;
    script_.pop_front();
  }
  if (!timeout) throw ScriptExhausted();
  idle_ += *timeout;
  // Only a key resets idle_. Under the default patience of 24 hours, a program polling by the
  // minute gets 1440 empty reads, and the next one throws.
  if (idle_ > patience_) throw ScriptExhausted();
  clock_.Advance(*timeout);
  return std::nullopt;
}

// Looks at the front step only: a key behind a pause or a check is not waiting yet, and asking
// moves no time.
bool ScriptedKeyboard::KeyWaiting() {
  return !script_.empty() && script_.front().key.has_value();
}

void RecordingSpeaker::Play(std::span<const pc::Tone> tones) {
  // New tones start where the queue ends, or now if it has already run out. Two tones of 100 ms
  // played at time 0 are recorded at 0 and 100, and quietAt_ becomes 200.
  quietAt_ = std::max(quietAt_, clock_.Monotonic());
  for (const pc::Tone& tone : tones) {
    tones_.push_back({tone.frequencyHz, tone.duration, quietAt_});
    quietAt_ += tone.duration;
  }
}

void RecordingSpeaker::WaitUntilQuiet() {
  if (IsSounding()) clock_.Advance(quietAt_ - clock_.Monotonic());
}

void RecordingSpeaker::Alert(const pc::Tone& tone) {
  if (hasDevice_) {
    Play(std::span(&tone, 1));
  } else {
    ++bells_;
  }
}

// Members are initialised in the order the header declares them: the directory before its path,
// the buffers before what is built on them, the clock before the keyboard and speaker that refer
// to it.
TestMachine::TestMachine()
    : root_(temporary_.path()),
      videoBytes_(pc::VideoMemory::kFileSize),
      residentBytes_(pc::resident::kFileSize),
      dosBytes_(pc::DosState::kFileSize),
      video_(videoBytes_),
      dos_(dosBytes_),
      keyboard_(clock_),
      speaker_(clock_),
      resident_(residentBytes_) {
  video_.ColdStart();
  config_.home = root_;
  struct Layout {
    int drive;
    const char* directory;
    std::uint8_t tableByte;
    const char* label;
    bool removable;
  };
  const Layout layouts[] = {{1, "drive-a", 0xE4, "PAYDISK", true},
                            {2, "drive-b", 0xE1, "", true},
                            {3, "drive-c", 0xF0, "HARDDISK", false}};
  for (const Layout& layout : layouts) {
    std::filesystem::create_directories(root_ / layout.directory);
    // Drives count from 1 and the array from 0: drive 3 is entry 2 here, and its byte in the
    // resident area lies at kDriveTable + 2.
    config_.drives[static_cast<std::size_t>(layout.drive - 1)] =
        pc::DriveConfig{layout.directory, layout.tableByte, layout.label, layout.removable};
    dos_.SetMedium(layout.drive, pc::Medium{root_ / layout.directory, layout.label});
    resident_[pc::resident::kDriveTable - 1 + static_cast<std::size_t>(layout.drive)] =
        layout.tableByte;
  }
  dos_.SetCurrentDrive(3);
  drives_ = std::make_unique<pc::Drives>(config_, dos_);
  // The callbacks capture `this`, so the object must stay where it was built.
  machine_ = std::unique_ptr<pc::Machine>(new pc::Machine{video_,
                                                          display_,
                                                          keyboard_,
                                                          clock_,
                                                          speaker_,
                                                          resident_,
                                                          dos_,
                                                          *drives_,
                                                          config_,
                                                          {"COMSPEC=C:\\COMMAND.COM"},
                                                          [this] { ++sessionEnds_; }});
  machine_->recordSignEvent = [this](const pc::SignEvent& event) { signEvents_.push_back(event); };
}

std::string TestMachine::Row(int page, int row) const {
  std::string text;
  for (int column = 0; column < pc::kColumns; ++column) {
    text.push_back(static_cast<char>(video_.Read(page, row - 1, column).character));
  }
  return text;
}

pc::Cell TestMachine::CellAt(int page, int row, int column) const {
  return video_.Read(page, row - 1, column - 1);
}

// Each byte of the text fills one cell unconverted: "AB" at row 1, column 5 lands in cells 4 and 5
// of row 0.
void TestMachine::Put(int page, int row, int column, const std::string& text,
                      std::uint8_t attribute) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    video_.Write(page, row - 1, column - 1 + static_cast<int>(i),
                 {static_cast<std::uint8_t>(text[i]), attribute});
  }
}

}  // namespace testing_machine

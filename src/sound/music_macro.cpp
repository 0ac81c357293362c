#include "sound/music_macro.hpp"

#include <algorithm>
#include <cctype>
#include <optional>

namespace pc {

namespace {

constexpr double kCOfOctave6 = 4186.0;
constexpr int kTopOctave = 6;
constexpr int kNotesPerOctave = 12;
constexpr int kHighestNote = (kTopOctave + 1) * kNotesPerOctave;  // 84
// Larger numbers stop being read digit by digit, so no count can overflow.
constexpr int kNumberCeiling = 100000;

// Semitones above C of the letters A..G.
constexpr int kSemitoneOf[] = {9, 11, 0, 2, 4, 5, 7};

// Reads the macro and the strings its X commands bring in, blanks skipped. An X pushes its
// string; at its end reading goes back to the string below. A stack, not recursion, so that
// many nested X cannot exhaust the program's stack. A command's own arguments (sharp, number,
// dots) come from the string that holds the command, never from the one below.
class MacroReader {
 public:
  MacroReader(std::string_view macro, std::span<const std::string> inserted) : inserted_(inserted) {
    frames_.push_back(macro);
  }

  std::optional<char> NextCommand() {
    while (!frames_.empty()) {
      if (std::optional<char> c = NextHere()) return c;
      frames_.pop_back();
    }
    return std::nullopt;
  }

  // The next character of the string being read.
  std::optional<char> PeekHere() {
    std::string_view& text = frames_.back();
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text.front())));
  }

  std::optional<char> NextHere() {
    std::optional<char> c = PeekHere();
    if (c) frames_.back().remove_prefix(1);
    return c;
  }

  bool Accept(char wanted) {
    if (PeekHere() != wanted) return false;
    NextHere();
    return true;
  }

  bool DigitFollows() {
    std::optional<char> c = PeekHere();
    return c && std::isdigit(static_cast<unsigned char>(*c));
  }

  std::optional<int> Number() {
    if (!DigitFollows()) return std::nullopt;
    std::string_view& text = frames_.back();
    int value = 0;
    while (!text.empty() && std::isdigit(static_cast<unsigned char>(text.front()))) {
      value = std::min(value * 10 + (text.front() - '0'), kNumberCeiling);
      text.remove_prefix(1);
    }
    return value;
  }

  int Dots() {
    int dots = 0;
    while (Accept('.')) ++dots;
    return dots;
  }

  void Insert() {
    if (nextInserted_ >= inserted_.size()) throw MusicMacroError("X with no string to play");
    frames_.push_back(inserted_[nextInserted_++]);
  }

 private:
  std::vector<std::string_view> frames_;
  std::span<const std::string> inserted_;
  std::size_t nextInserted_ = 0;
};

int NumberIn(MacroReader& reader, char command, int lowest, int highest) {
  std::optional<int> value = reader.Number();
  if (!value) throw MusicMacroError(std::string(1, command) + " without a number");
  if (*value < lowest || *value > highest) {
    throw MusicMacroError(std::string(1, command) + std::to_string(*value) + " out of range");
  }
  return *value;
}

double SoundingPart(Articulation articulation) {
  switch (articulation) {
    case Articulation::kLegato:
      return 1.0;
    case Articulation::kStaccato:
      return 3.0 / 4.0;
    case Articulation::kNormal:
      break;
  }
  return 7.0 / 8.0;
}

// Turns macros into tones, on a copy of the state that the caller takes only on success.
class MacroPlayer {
 public:
  MacroPlayer(MacroReader& reader, MusicState state) : reader_(reader), state_(state) {}

  std::vector<Tone> Run() {
    while (std::optional<char> command = reader_.NextCommand()) Command(*command);
    return std::move(tones_);
  }

  const MusicState& state() const { return state_; }

 private:
  void Command(char command) {
    if (command >= 'A' && command <= 'G') return Letter(command);
    switch (command) {
      case 'N': {
        int note = NumberIn(reader_, 'N', 0, kHighestNote);
        return Sound(note == 0 ? 0.0 : NoteFrequency(note), state_.length);
      }
      case 'P':
        return Sound(0.0, NumberIn(reader_, 'P', 1, 64));
      case 'O':
        state_.octave = NumberIn(reader_, 'O', 0, kTopOctave);
        return;
      case 'L':
        state_.length = NumberIn(reader_, 'L', 1, 64);
        return;
      case 'T':
        state_.tempo = NumberIn(reader_, 'T', 32, 255);
        return;
      case '<':
        state_.octave = std::max(state_.octave - 1, 0);
        return;
      case '>':
        state_.octave = std::min(state_.octave + 1, kTopOctave);
        return;
      case 'M':
        return Mode();
      case 'X':
        return reader_.Insert();
      default:
        throw MusicMacroError(std::string("unknown command ") + command);
    }
  }

  void Letter(char letter) {
    int note = state_.octave * kNotesPerOctave + kSemitoneOf[letter - 'A'];
    if (reader_.Accept('#') || reader_.Accept('+')) {
      ++note;
    } else if (reader_.Accept('-')) {
      --note;
    }
    // A flat below the lowest C or a sharp above the highest B has no key.
    if (note < 0 || note >= kHighestNote) throw MusicMacroError("note out of range");
    int length = state_.length;
    if (reader_.DigitFollows()) {
      length = NumberIn(reader_, letter, 1, 64);
    }
    Sound(NoteFrequency(note + 1), length);
  }

  void Mode() {
    std::optional<char> mode = reader_.NextHere();
    switch (mode.value_or(' ')) {
      case 'F':
        state_.background = false;
        return;
      case 'B':
        state_.background = true;
        return;
      case 'N':
        state_.articulation = Articulation::kNormal;
        return;
      case 'L':
        state_.articulation = Articulation::kLegato;
        return;
      case 'S':
        state_.articulation = Articulation::kStaccato;
        return;
      default:
        throw MusicMacroError("unknown M command");
    }
  }

  // A note (frequency above 0) or a rest of `length`, with the dots that follow it.
  void Sound(double frequencyHz, int length) {
    double seconds = 240.0 / state_.tempo / length;
    for (int dots = reader_.Dots(); dots > 0 && seconds <= Seconds(kLongestTone); --dots) {
      seconds *= 1.5;
    }
    if (seconds > Seconds(kLongestTone)) throw MusicMacroError("note too long");
    auto whole = std::chrono::round<Clock::Duration>(std::chrono::duration<double>(seconds));
    if (frequencyHz == 0) {
      tones_.push_back({0, whole});
      return;
    }
    auto sounding = std::chrono::round<Clock::Duration>(whole * SoundingPart(state_.articulation));
    tones_.push_back({frequencyHz, sounding});
    if (sounding < whole) tones_.push_back({0, whole - sounding});
  }

  static double Seconds(Clock::Duration duration) {
    return std::chrono::duration<double>(duration).count();
  }

  MacroReader& reader_;
  MusicState state_;
  std::vector<Tone> tones_;
};

}  // namespace

double NoteFrequency(int noteNumber) {
  // 2 to the power of semitone / 12, rather than exp2: that call was all the programs took from
  // libm, and loading libm cost every start of every program a third of a megabyte.
  constexpr double kSemitoneRatio[kNotesPerOctave] = {1.0,
                                                      1.0594630943592953,
                                                      1.122462048309373,
                                                      1.189207115002721,
                                                      1.2599210498948732,
                                                      1.3348398541700344,
                                                      1.4142135623730951,
                                                      1.4983070768766815,
                                                      1.5874010519681994,
                                                      1.681792830507429,
                                                      1.7817974362806785,
                                                      1.8877486253633868};
  constexpr double kCOfOctave0 = kCOfOctave6 / 64;
  int octave = (noteNumber - 1) / kNotesPerOctave;
  int semitone = (noteNumber - 1) % kNotesPerOctave;
  return kCOfOctave0 * static_cast<double>(1 << octave) * kSemitoneRatio[semitone];
}

std::vector<Tone> ParseMusicMacro(std::string_view macro, std::span<const std::string> inserted,
                                  MusicState& state) {
  MacroReader reader(macro, inserted);
  MacroPlayer player(reader, state);
  std::vector<Tone> tones = player.Run();
  state = player.state();
  return tones;
}

}  // namespace pc

#pragma once
// The music macro language of the PC's BASIC PLAY statement, turned into tones.
//
//   A..G    a note of the current octave; # or + after it is sharp, - is flat; then an optional
//           length (1..64) and dots, each of which makes it half as long again
//   N n     note number n (1..84: C of octave 0 to B of octave 6; 0 is a rest), then dots
//   O n     octave 0..6 (octave 2 is the one whose C is about 262 Hz); < and > go down and up
//   L n     length of the notes that follow: 1 whole, 4 quarter, ... 64
//   P n     a pause of length n (1..64), then dots
//   T n     tempo: n quarter notes a minute, 32..255
//   MN MLMS normal (7/8 of each note sounds), legato (all of it), staccato (3/4)
//   MF MB   foreground (the player waits until the tune has sounded) or background
//   X       plays the next of the strings handed in with the macro
//
// Letters may be small or capital; blanks are skipped.

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sound/speaker.hpp"

namespace pc {

enum class Articulation { kNormal, kLegato, kStaccato };

// What a macro leaves for the next one, as PLAY keeps it from one statement to the next.
struct MusicState {
  int octave = 4;
  int length = 4;
  int tempo = 120;
  Articulation articulation = Articulation::kNormal;
  bool background = false;

  bool operator==(const MusicState&) const = default;
};

// A macro that cannot be played: an unknown command, a missing or out-of-range number, a
// sharp or flat beyond the notes of octaves 0..6, a note that its dots make longer than
// kLongestTone, an X with no string left. The shell reports it as an illegal function call.
class MusicMacroError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The tones of `macro`, in order; each X takes the next string of `inserted`. On success
// `state` holds the settings the macro leaves. On MusicMacroError nothing is played and `state`
// is as it was.
std::vector<Tone> ParseMusicMacro(std::string_view macro, std::span<const std::string> inserted,
                                  MusicState& state);

// The frequency of note number 1..84 (1 is C of octave 0, about 65.4 Hz).
double NoteFrequency(int noteNumber);

}  // namespace pc

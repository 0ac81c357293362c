#pragma once
// What the DOS screen's terminal emulator, libvterm 0.1.4, is given of the bytes a program
// wrote: all but what that version cannot take. Its parser writes the parameters of a control
// sequence past the 16th beyond their array and adds up digits past the range of its numbers;
// its state layer gives a C1 control written in UTF-8 (U+0080..U+009F) the width -1, which takes
// the cursor off the screen, repeats (REP) a character of no width forever, and ends on a status
// request (DCS $ q) it does not know; and it copies a title (OSC) or a run of text given in one
// piece onto the stack whole.
//
// So the filter leaves out the parameters past the 16th (as later versions of libvterm do), the
// digits of a parameter past its fifth (more than any count on a screen of 80 x 25 needs), the
// C1 controls in UTF-8, the bytes of a title past its 256th and those of a DCS string (nothing
// of which shows); turns a lone lead byte 0xC2 into U+FFFD, so that no byte that follows can
// finish it as a C1 control; cancels a REP that does not follow a character known to have a
// width (the letters, lines and symbols that programs repeat); and hands the rest on in pieces
// of at most kPieceLimit bytes (a few more to keep a character whole). It follows libvterm's
// parser from call to call, so a sequence or a character may be split anywhere.

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

namespace pc {

class VtermInputFilter {
 public:
  static constexpr std::size_t kPieceLimit = 4096;
  using Sink = std::function<void(std::string_view)>;

  // Hands what libvterm may have of `bytes` to `sink`, in order.
  void Filter(std::string_view bytes, const Sink& sink);
  // Whether libvterm's parser stands in text, with no sequence and no lead byte under way.
  bool AtRest() const { return where_ == Where::kText && !leadHeld_; }

 private:
  class Output;
  static constexpr std::size_t kTextKept = 4;  // bytes of the longest character in UTF-8
  enum class Where {
    kText,
    kEscape,            // after ESC, and its intermediate bytes
    kCsiLeader,         // after ESC [, and its private marker bytes (? > = <)
    kCsiParameters,     // digits, ; and :
    kCsiIntermediates,  // after the parameters, until the final byte
    kString,            // OSC or DCS, until BEL or ST
    kStringEscape,      // ESC in a string: ST if a backslash follows
  };

  // Each returns where the bytes go on after it.
  std::size_t FilterText(std::string_view bytes, std::size_t at, Output& output);
  std::size_t FilterLead(std::string_view bytes, std::size_t at, Output& output);
  std::size_t FilterHeldLead(std::string_view bytes, Output& output);
  // Keeps the last bytes of the characters handed on, which a repeat repeats.
  void FollowText(std::string_view text);
  bool LastCharacterHasWidth() const;
  void FilterSequence(unsigned char byte, std::size_t at, Output& output);
  void FilterEscape(unsigned char byte);
  // Whether `byte` is one of the parameters' (digits, ; and :).
  bool FilterParameter(unsigned char byte, std::size_t at, Output& output);
  void FilterFinal(unsigned char byte, std::size_t at, Output& output);

  Where where_ = Where::kText;
  bool leadHeld_ = false;  // a 0xC2 ended the last call: what it leads is not known yet
  std::array<char, kTextKept> lastText_{};  // the last bytes of characters handed on
  std::size_t lastTextLength_ = 0;
  int separators_ = 0;          // of the sequence's parameters so far
  int digits_ = 0;              // of the parameter so far, leading zeros aside
  bool parametersCut_ = false;  // the rest of the sequence's parameters are left out
  bool plainSequence_ = true;   // no private marker and no intermediate byte so far
  std::size_t stringRoom_ = 0;  // for more bytes of the string
};

}  // namespace pc

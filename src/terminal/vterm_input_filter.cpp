#include "terminal/vterm_input_filter.hpp"

#include <algorithm>
#include <iterator>
#include <optional>

#include "base/cp437.hpp"

namespace pc {
namespace {

constexpr char kEscape = '\x1b';
constexpr char kLead = '\xc2';  // leads U+0080..U+00BF, the C1 controls among them
constexpr unsigned char kBell = 0x07;
constexpr unsigned char kCancel = 0x18;
constexpr unsigned char kSubstitute = 0x1a;
constexpr unsigned char kDelete = 0x7f;
constexpr std::string_view kLeadByte = "\xc2";
constexpr std::string_view kCancelByte = "\x18";
constexpr std::string_view kReplacementCharacter = "\xef\xbf\xbd";  // U+FFFD

constexpr int kParameterLimit = 16;  // libvterm's array of them
constexpr int kDigitLimit = 5;
constexpr std::size_t kTitleLimit = 256;      // of an OSC string
constexpr std::size_t kLongestCharacter = 6;  // in bytes, as libvterm's UTF-8 decoder counts

bool IsContinuation(unsigned char byte) {
  return byte >= 0x80 && byte <= 0xbf;
}

// The second byte of a C1 control after 0xC2.
bool IsC1Second(unsigned char byte) {
  return byte >= 0x80 && byte <= 0x9f;
}

bool IsCharacterByte(unsigned char byte) {
  return byte >= 0x20 && byte != kDelete;  // not a control, NUL or DEL
}

// Characters that libvterm 0.1.4 gives a width, for certain: those a repeat follows in practice
// (ASCII, Latin, Greek, and the symbols, lines and blocks of code page 437 among others). Its
// characters of no width (combining marks, format characters) lie outside them.
bool HasWidth(char32_t character) {
  struct Range {
    char32_t first, last;
  };
  constexpr Range kRanges[] = {{0x20, 0x7e},     {0xa0, 0x2ff},    {0x370, 0x3ff},
                               {0x2010, 0x2027}, {0x2030, 0x205e}, {0x2070, 0x20cf},
                               {0x2100, 0x27bf}};
  return std::any_of(std::begin(kRanges), std::end(kRanges), [&](const Range& range) {
    return character >= range.first && character <= range.last;
  });
}

}  // namespace

// What one call hands on: runs of its bytes with nothing left out of them, and the few bytes
// put in the place of others.
class VtermInputFilter::Output {
 public:
  Output(std::string_view bytes, const Sink& sink) : bytes_(bytes), sink_(sink) {}

  void Drop(std::size_t at, std::size_t count = 1) {
    PassUntil(at);
    start_ = at + count;
  }
  void Insert(std::size_t at, std::string_view other) {
    PassUntil(at);
    sink_(other);
  }
  void Replace(std::size_t at, std::string_view other) {
    Insert(at, other);
    start_ = at + 1;
  }
  void Finish() { PassUntil(bytes_.size()); }

 private:
  void PassUntil(std::size_t end) {
    std::string_view run = bytes_.substr(start_, end - start_);
    start_ = end;
    while (run.size() > kPieceLimit) {
      // A piece ends before a byte that starts a character, so that the character stays whole.
      std::size_t length = kPieceLimit;
      while (length < kPieceLimit + kLongestCharacter && length < run.size() &&
             IsContinuation(static_cast<unsigned char>(run[length]))) {
        ++length;
      }
      sink_(run.substr(0, length));
      run.remove_prefix(length);
    }
    if (!run.empty()) sink_(run);
  }

  std::string_view bytes_;
  const Sink& sink_;
  std::size_t start_ = 0;  // of the bytes not handed on yet
};

void VtermInputFilter::Filter(std::string_view bytes, const Sink& sink) {
  Output output(bytes, sink);
  std::size_t at = 0;
  if (leadHeld_ && !bytes.empty()) {
    leadHeld_ = false;
    at = FilterHeldLead(bytes, output);
  }
  while (at < bytes.size()) {
    if (where_ == Where::kText) {
      at = FilterText(bytes, at, output);
    } else {
      FilterSequence(static_cast<unsigned char>(bytes[at]), at, output);
      ++at;
    }
  }
  output.Finish();
}

std::size_t VtermInputFilter::FilterText(std::string_view bytes, std::size_t at, Output& output) {
  // Most output is text: on at once to the next byte that matters.
  std::size_t end = at;
  while (end < bytes.size() && bytes[end] != kEscape && bytes[end] != kLead) ++end;
  FollowText(bytes.substr(at, end - at));
  if (end == bytes.size()) return end;
  if (bytes[end] == kEscape) {
    where_ = Where::kEscape;
    return end + 1;
  }
  return FilterLead(bytes, end, output);
}

std::size_t VtermInputFilter::FilterLead(std::string_view bytes, std::size_t at, Output& output) {
  if (at + 1 == bytes.size()) {
    output.Drop(at);  // handed on with the byte after it, once that is known
    leadHeld_ = true;
    return at + 1;
  }
  auto next = static_cast<unsigned char>(bytes[at + 1]);
  if (IsC1Second(next)) {
    output.Drop(at, 2);
    return at + 2;
  }
  if (IsContinuation(next)) {  // U+00A0..U+00BF
    FollowText(bytes.substr(at, 2));
    return at + 2;
  }
  output.Replace(at, kReplacementCharacter);
  FollowText(kReplacementCharacter);
  return at + 1;
}

std::size_t VtermInputFilter::FilterHeldLead(std::string_view bytes, Output& output) {
  auto next = static_cast<unsigned char>(bytes[0]);
  if (IsC1Second(next)) {
    output.Drop(0);
    return 1;
  }
  if (IsContinuation(next)) {
    output.Insert(0, kLeadByte);
    FollowText(kLeadByte);
    FollowText(bytes.substr(0, 1));
    return 1;
  }
  output.Insert(0, kReplacementCharacter);
  FollowText(kReplacementCharacter);
  return 0;
}

void VtermInputFilter::FollowText(std::string_view text) {
  // Only the last few bytes of characters can matter: from where they start.
  std::size_t from = text.size();
  for (std::size_t found = 0; from > 0 && found < kTextKept;) {
    if (IsCharacterByte(static_cast<unsigned char>(text[--from]))) ++found;
  }
  for (char byte : text.substr(from)) {
    if (!IsCharacterByte(static_cast<unsigned char>(byte))) continue;
    if (lastTextLength_ == kTextKept) {
      std::copy(lastText_.begin() + 1, lastText_.end(), lastText_.begin());
      --lastTextLength_;
    }
    lastText_[lastTextLength_++] = byte;
  }
}

bool VtermInputFilter::LastCharacterHasWidth() const {
  std::string_view text(lastText_.data(), lastTextLength_);
  // The last byte that is no continuation starts the last character.
  for (std::size_t start = text.size(); start-- > 0;) {
    if (IsContinuation(static_cast<unsigned char>(text[start]))) continue;
    std::size_t end = start;
    std::optional<char32_t> character = DecodeUtf8(text, end);
    return character && end == text.size() && HasWidth(*character);
  }
  return false;
}

void VtermInputFilter::FilterSequence(unsigned char byte, std::size_t at, Output& output) {
  // As libvterm's parser takes them in every state but text.
  if (byte == 0x00 || byte == kDelete) return;
  if (byte == kCancel || byte == kSubstitute) {
    where_ = Where::kText;
    return;
  }
  if (byte == static_cast<unsigned char>(kEscape)) {
    where_ = where_ == Where::kString ? Where::kStringEscape : Where::kEscape;
    return;
  }
  if (byte == kBell && where_ == Where::kString) {
    where_ = Where::kText;
    return;
  }
  if (byte < 0x20) return;  // a control, carried out within the sequence
  switch (where_) {
    case Where::kStringEscape:
      if (byte == '\\') {
        where_ = Where::kText;
        return;
      }
      where_ = Where::kEscape;
      [[fallthrough]];
    case Where::kEscape:
      FilterEscape(byte);
      return;
    case Where::kCsiLeader:
      if (byte >= 0x3c && byte <= 0x3f) {
        plainSequence_ = false;
        return;
      }
      where_ = Where::kCsiParameters;
      [[fallthrough]];
    case Where::kCsiParameters:
      if (FilterParameter(byte, at, output)) return;
      where_ = Where::kCsiIntermediates;
      [[fallthrough]];
    case Where::kCsiIntermediates:
      FilterFinal(byte, at, output);
      return;
    case Where::kString:
      if (stringRoom_ > 0) {
        --stringRoom_;
      } else {
        output.Drop(at);
      }
      return;
    case Where::kText:
      return;
  }
}

void VtermInputFilter::FilterEscape(unsigned char byte) {
  if (byte == 'P' || byte == ']') {
    where_ = Where::kString;
    // libvterm answers a status request in a DCS string, and ends on one it does not know;
    // nothing of a DCS string shows, and it can take an OSC string (a title) of some length.
    stringRoom_ = byte == ']' ? kTitleLimit : 0;
  } else if (byte == '[') {
    where_ = Where::kCsiLeader;
    separators_ = 0;
    digits_ = 0;
    parametersCut_ = false;
    plainSequence_ = true;
  } else if (byte >= 0x30 && byte <= 0x7e) {
    where_ = Where::kText;
  }
  // An intermediate byte, or one libvterm passes over, leaves the final byte to come.
}

bool VtermInputFilter::FilterParameter(unsigned char byte, std::size_t at, Output& output) {
  bool digit = byte >= '0' && byte <= '9';
  if (!digit && byte != ';' && byte != ':') return false;
  if (parametersCut_) {
    output.Drop(at);
  } else if (!digit) {
    if (separators_ + 1 == kParameterLimit) {
      parametersCut_ = true;
      output.Drop(at);
    } else {
      ++separators_;
      digits_ = 0;
    }
  } else if (digits_ > 0 || byte != '0') {  // a leading zero adds nothing
    if (digits_ == kDigitLimit) {
      output.Drop(at);
    } else {
      ++digits_;
    }
  }
  return true;
}

void VtermInputFilter::FilterFinal(unsigned char byte, std::size_t at, Output& output) {
  if (byte >= 0x20 && byte <= 0x2f) {
    plainSequence_ = false;  // an intermediate byte
    return;
  }
  // The final byte, or one that makes the sequence invalid: libvterm takes it and goes back
  // to text either way.
  where_ = Where::kText;
  if (byte == 'b' && plainSequence_ && !LastCharacterHasWidth()) output.Replace(at, kCancelByte);
}

}  // namespace pc

#include "pc/vterm_input_filter.hpp"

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
constexpr std::size_t kStringLimit = 256;
constexpr std::size_t kLongestCharacter = 6;  // in bytes, as libvterm's UTF-8 decoder counts

bool IsContinuation(unsigned char byte) {
  return byte >= 0x80 && byte <= 0xbf;
}

// The second byte of a C1 control after 0xC2.
bool IsC1Second(unsigned char byte) {
  return byte >= 0x80 && byte <= 0x9f;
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
    at = FilterHeldLead(static_cast<unsigned char>(bytes[0]), output);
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
  repeatable_ = false;
  if (IsContinuation(next)) return at + 2;  // U+00A0..U+00BF
  output.Replace(at, kReplacementCharacter);
  return at + 1;
}

std::size_t VtermInputFilter::FilterHeldLead(unsigned char next, Output& output) {
  if (IsC1Second(next)) {
    output.Drop(0);
    return 1;
  }
  repeatable_ = false;
  if (IsContinuation(next)) {
    output.Insert(0, kLeadByte);
    return 1;
  }
  output.Insert(0, kReplacementCharacter);
  return 0;
}

void VtermInputFilter::FollowText(std::string_view text) {
  for (std::size_t at = text.size(); at-- > 0;) {
    auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x20 || byte == kDelete) continue;  // controls are no characters
    repeatable_ = byte < kDelete;
    return;
  }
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
      if (stringLength_ < kStringLimit) {
        ++stringLength_;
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
    stringLength_ = 0;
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
  if (byte == 'b' && plainSequence_ && !repeatable_) output.Replace(at, kCancelByte);
}

}  // namespace pc

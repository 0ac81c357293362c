#include "terminal/scrolled_off_text.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "hardware/text_cell.hpp"

namespace pc {
namespace {

constexpr char kEscape = '\x1b';
constexpr std::size_t kLongestKept = 32;  // of a sequence unfinished at the end of the bytes

bool IsShownAscii(unsigned char byte) {
  return byte >= 0x20 && byte < 0x7f;
}

bool IsAsciiText(unsigned char byte) {
  return IsShownAscii(byte) || byte == '\r' || byte == '\t' || byte == '\b';
}

bool IsParameterByte(char byte) {
  return (byte >= '0' && byte <= '9') || byte == ';' || byte == ':';
}

// A control sequence that changes nothing but the pen or the line the cursor is on.
struct LineSequence {
  std::size_t length;
  bool pen;    // SGR
  bool reset;  // SGR 0: the pen as it starts
};

// The SGR or CSI K (to the end, from the start or all of the line) starting at `at`, whole.
std::optional<LineSequence> LineSequenceAt(std::string_view bytes, std::size_t at) {
  std::size_t parameters = at + 2;
  if (parameters > bytes.size() || bytes[at] != kEscape || bytes[at + 1] != '[') {
    return std::nullopt;
  }
  std::size_t final = parameters;
  while (final < bytes.size() && IsParameterByte(bytes[final])) ++final;
  if (final == bytes.size()) return std::nullopt;
  std::string_view given = bytes.substr(parameters, final - parameters);
  std::size_t length = final + 1 - at;
  if (bytes[final] == 'm') return LineSequence{length, true, given.empty() || given == "0"};
  if (bytes[final] == 'K' && given.size() <= 1 && given.find_first_not_of("012") == given.npos) {
    return LineSequence{length, false, false};
  }
  return std::nullopt;
}

// The lines at the start of some bytes that hold text, line ends, SGR and CSI K alone: where
// their line feeds and SGR sequences lie, where ASCII ends in them and their last ASCII
// character shown.
struct LineRun {
  std::vector<std::size_t> lineFeeds;
  struct Pen {
    std::size_t at, length;
    bool reset;
  };
  std::vector<Pen> pens;
  std::size_t asciiEnd = std::string_view::npos;  // the first byte beyond ASCII
  std::size_t lastShownAscii = std::string_view::npos;
};

LineRun ReadLineRun(std::string_view bytes) {
  LineRun run;
  for (std::size_t at = 0; at < bytes.size();) {
    auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte == '\n') {
      run.lineFeeds.push_back(at++);
    } else if (IsAsciiText(byte)) {
      if (IsShownAscii(byte)) run.lastShownAscii = at;
      ++at;
    } else if (byte >= 0x80) {
      run.asciiEnd = std::min(run.asciiEnd, at++);
    } else if (std::optional<LineSequence> sequence = LineSequenceAt(bytes, at)) {
      if (sequence->pen) run.pens.push_back({at, sequence->length, sequence->reset});
      at += sequence->length;
    } else {
      break;
    }
  }
  return run;
}

// The SGR sequences before `end` that still count for the pen: from the last that resets it on.
std::string PenBefore(const LineRun& run, std::string_view bytes, std::size_t end) {
  auto last = std::find_if(run.pens.begin(), run.pens.end(),
                           [&](const LineRun::Pen& pen) { return pen.at >= end; });
  auto from = std::find_if(std::make_reverse_iterator(last), run.pens.rend(),
                           [](const LineRun::Pen& pen) { return pen.reset; });
  std::string pen;
  for (auto each = from == run.pens.rend() ? run.pens.begin() : std::prev(from.base());
       each != last; ++each) {
    pen += bytes.substr(each->at, each->length);
  }
  return pen;
}

}  // namespace

UnseenLines ScrolledOffLines(std::string_view bytes, int cursorRow) {
  const std::size_t lineFeedsNeeded =
      static_cast<std::size_t>(kRows - 1 - std::clamp(cursorRow, 0, kRows - 1) + kRows);
  LineRun run = ReadLineRun(bytes);
  if (run.lineFeeds.size() <= lineFeedsNeeded || run.lastShownAscii == std::string_view::npos) {
    return {};
  }
  // The last line end that enough line feeds follow, in the ASCII part, before the last
  // character shown.
  for (std::size_t n = run.lineFeeds.size() - lineFeedsNeeded; n-- > 0;) {
    std::size_t lineFeed = run.lineFeeds[n];
    std::size_t end = lineFeed + 1;
    if (lineFeed == 0 || bytes[lineFeed - 1] != '\r') continue;
    if (end > run.asciiEnd || end > run.lastShownAscii) continue;
    return {end, PenBefore(run, bytes, end)};
  }
  return {};
}

void ScrollMarginWatch::See(std::string_view bytes) {
  std::string joined;
  if (!unfinished_.empty()) {
    joined = unfinished_ + std::string(bytes);
    bytes = joined;
    unfinished_.clear();
  }
  for (std::size_t at = bytes.find(kEscape); at != std::string_view::npos;
       at = bytes.find(kEscape, at + 1)) {
    std::size_t end = SeeSequence(bytes, at);
    if (end == std::string_view::npos) {
      // Kept to be seen whole with the next bytes. A control sequence longer than any of these
      // but for its leading zeros may set a region all the same: the screen is taken as not
      // scrolling whole until a region is set again.
      std::string_view rest = bytes.substr(at);
      if (rest.size() < kLongestKept) {
        unfinished_ = std::string(rest);
      } else if (rest[1] == '[') {
        wholeScreen_ = false;
      }
      return;
    }
    at = end - 1;
  }
}

std::size_t ScrollMarginWatch::SeeSequence(std::string_view text, std::size_t escape) {
  std::size_t at = escape + 1;
  if (at >= text.size()) return std::string_view::npos;
  if (text[at] == 'c') {  // the terminal's reset
    wholeScreen_ = true;
    return at + 1;
  }
  if (text[at] != '[') return at + 1;
  std::size_t parameters = ++at;
  while (at < text.size() && text[at] >= 0x20 && text[at] <= 0x3F) ++at;
  if (at >= text.size()) return std::string_view::npos;
  std::string_view given = text.substr(parameters, at - parameters);
  char final = text[at];
  if (final == 'r') {
    wholeScreen_ = given.empty() || given == "1;25" || given == ";25" || given == "1" ||
                   given == "1;" || given == ";";
  } else if (final == 'h' && given == "?69") {
    wholeScreen_ = false;
  } else if (final == 'p' && given == "!") {  // the soft reset
    wholeScreen_ = true;
  }
  return at + 1;
}

}  // namespace pc

#include "terminal/dos_screen_emulator.hpp"

#include <vterm.h>

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "base/cp437.hpp"
#include "terminal/terminal_colours.hpp"

namespace pc {
namespace {

constexpr CursorShape kVisibleCursor{6, 7};
constexpr CursorShape kHiddenCursor{0x20, 0};
constexpr std::uint8_t kDefaultForeground = 7;
constexpr std::uint8_t kDefaultBackground = 0;

struct Rgb {
  int red, green, blue;
};

// The colours a PC's colour adapter shows, by PC colour number.
constexpr std::array<Rgb, 16> kPcPalette{{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

int NearestPcColour(Rgb colour) {
  auto distance = [&](const Rgb& other) {
    int red = colour.red - other.red;
    int green = colour.green - other.green;
    int blue = colour.blue - other.blue;
    return red * red + green * green + blue * blue;
  };
  auto nearest =
      std::min_element(kPcPalette.begin(), kPcPalette.end(),
                       [&](const Rgb& a, const Rgb& b) { return distance(a) < distance(b); });
  return static_cast<int>(nearest - kPcPalette.begin());
}

int PcColour(const VTermState* state, VTermColor colour, int defaultColour) {
  if ((colour.type & VTERM_COLOR_DEFAULT_MASK) != 0) return defaultColour;
  if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16) {
    // Trading red and blue is its own inverse, so the PC's number of an ANSI colour is the ANSI
    // number of the PC colour with the same number.
    return AnsiColour(colour.indexed.idx);
  }
  vterm_state_convert_color_to_rgb(state, &colour);
  return NearestPcColour({colour.rgb.red, colour.rgb.green, colour.rgb.blue});
}

bool IsEmpty(const VTermRect& rect) {
  return rect.start_row >= rect.end_row || rect.start_col >= rect.end_col;
}

bool IsOnScreen(VTermPos pos) {
  return pos.row >= 0 && pos.row < kRows && pos.col >= 0 && pos.col < kColumns;
}

bool IsOnScreen(const VTermRect& rect) {
  return rect.start_row >= 0 && rect.end_row <= kRows && rect.start_col >= 0 &&
         rect.end_col <= kColumns;
}

// The position on the screen nearest to `pos`.
VTermPos OnScreen(VTermPos pos) {
  return {std::clamp(pos.row, 0, kRows - 1), std::clamp(pos.col, 0, kColumns - 1)};
}

// The part of `rect` on the screen, empty when there is none.
VTermRect OnScreen(const VTermRect& rect) {
  return {std::clamp(rect.start_row, 0, kRows), std::clamp(rect.end_row, 0, kRows),
          std::clamp(rect.start_col, 0, kColumns), std::clamp(rect.end_col, 0, kColumns)};
}

// The cells of `src` that move to cells of `dest` (as far again as `dest` is from `src`) with
// both on the screen.
VTermRect MovedOnScreen(const VTermRect& dest, const VTermRect& src) {
  long long rowShift = static_cast<long long>(dest.start_row) - src.start_row;
  long long columnShift = static_cast<long long>(dest.start_col) - src.start_col;
  VTermRect from = OnScreen(src);
  VTermRect to = OnScreen(dest);
  auto within = [](long long value, int low, int high) {
    return static_cast<int>(std::clamp<long long>(value, low, high));
  };
  from.start_row = within(to.start_row - rowShift, from.start_row, from.end_row);
  from.end_row = within(to.end_row - rowShift, from.start_row, from.end_row);
  from.start_col = within(to.start_col - columnShift, from.start_col, from.end_col);
  from.end_col = within(to.end_col - columnShift, from.start_col, from.end_col);
  return from;
}

bool IsFullWidth(const VTermRect& rect) {
  return rect.start_col == 0 && rect.end_col == kColumns;
}

VTerm* NewTerminal() {
  VTerm* terminal = vterm_new(kRows, kColumns);
  if (terminal == nullptr) throw std::bad_alloc();
  return terminal;
}

std::string CursorPositionSequence(int row, int column) {
  return "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
}

}  // namespace

// What libvterm's state layer reports, applied to page 0. While the alternate screen is on (or
// TakeCursorFromVideo clears up), only the pen and the cursor's visibility are kept: the
// alternate screen is no part of the PC. A position or rectangle off the screen is taken only
// as far as it lies on it: libvterm reports what it is fed, and nothing may be thrown through
// its C frames (an exception here ends the program instead).
struct DosScreenEmulator::Callbacks {
  static DosScreenEmulator& Self(void* user) { return *static_cast<DosScreenEmulator*>(user); }

  static int PutGlyph(VTermGlyphInfo* info, VTermPos pos, void* user) noexcept {
    DosScreenEmulator& self = Self(user);
    if (!self.WritesPage0() || !IsOnScreen(pos)) return 1;
    // A wide character fills its cells with '?', so the columns after it stay where they are.
    std::uint8_t character = '?';
    char32_t glyph = info->chars[0];
    if (glyph < 0x80) {
      character = static_cast<std::uint8_t>(glyph);  // plain ASCII, most of what jobs write
    } else if (info->width == 1) {
      character = UnicodeToCp437(glyph).value_or('?');
    }
    Cell cell{character, self.attribute_};
    int end = std::min(pos.col + info->width, kColumns);
    for (int column = pos.col; column < end; ++column) self.video_.Write(0, pos.row, column, cell);
    return 1;
  }

  static int MoveCursor(VTermPos pos, VTermPos /*oldpos*/, int /*visible*/, void* user) noexcept {
    DosScreenEmulator& self = Self(user);
    if (self.WritesPage0()) self.SetCursor(pos.row, pos.col);
    return 1;
  }

  // A whole-width region up by a line, the scroll of every line feed on the last row, in one
  // step; other scrolls are left to libvterm, which moves and erases the cells through MoveRect
  // and Erase.
  static int ScrollRect(VTermRect rect, int downward, int rightward, void* user) noexcept {
    DosScreenEmulator& self = Self(user);
    if (!self.WritesPage0()) return 1;
    if (!IsOnScreen(rect) || !IsFullWidth(rect) || downward != 1 || rightward != 0 ||
        IsEmpty(rect)) {
      return 0;
    }
    self.video_.ScrollUp(0, rect.start_row, rect.end_row - 1, self.attribute_);
    return 1;
  }

  static int MoveRect(VTermRect dest, VTermRect src, void* user) noexcept {
    DosScreenEmulator& self = Self(user);
    if (!self.WritesPage0()) return 1;
    VTermRect from = MovedOnScreen(dest, src);
    if (IsEmpty(from)) return 1;
    int rowShift = dest.start_row - src.start_row;  // how far each cell moves
    int columnShift = dest.start_col - src.start_col;
    // Through a copy, since the two rectangles overlap.
    std::array<Cell, kRows * kColumns> cells;
    int height = from.end_row - from.start_row;
    int width = from.end_col - from.start_col;
    for (int row = 0; row < height; ++row) {
      for (int column = 0; column < width; ++column) {
        cells[row * width + column] =
            self.video_.Read(0, from.start_row + row, from.start_col + column);
      }
    }
    for (int row = 0; row < height; ++row) {
      for (int column = 0; column < width; ++column) {
        self.video_.Write(0, from.start_row + rowShift + row, from.start_col + columnShift + column,
                          cells[row * width + column]);
      }
    }
    return 1;
  }

  static int Erase(VTermRect given, int /*selective*/, void* user) noexcept {
    DosScreenEmulator& self = Self(user);
    VTermRect rect = OnScreen(given);
    if (!self.WritesPage0() || IsEmpty(rect)) return 1;
    Cell blank{' ', self.attribute_};
    if (IsFullWidth(rect)) {
      self.video_.Fill(0, rect.start_row, 0, (rect.end_row - rect.start_row) * kColumns, blank);
      return 1;
    }
    for (int row = rect.start_row; row < rect.end_row; ++row) {
      self.video_.Fill(0, row, rect.start_col, rect.end_col - rect.start_col, blank);
    }
    return 1;
  }

  static int SetPenAttr(VTermAttr attr, VTermValue* val, void* user) noexcept {
    DosScreenEmulator& self = Self(user);
    Pen& pen = self.pen_;
    switch (attr) {
      case VTERM_ATTR_BOLD:
        pen.bold = val->boolean != 0;
        break;
      case VTERM_ATTR_BLINK:
        pen.blink = val->boolean != 0;
        break;
      case VTERM_ATTR_REVERSE:
        pen.reverse = val->boolean != 0;
        break;
      case VTERM_ATTR_FOREGROUND:
        pen.foreground = PcColour(self.state_, val->color, kDefaultForeground);
        break;
      case VTERM_ATTR_BACKGROUND:
        pen.background = PcColour(self.state_, val->color, kDefaultBackground);
        break;
      default:
        return 1;  // underline, italic, fonts: the PC's colour text has none
    }
    self.attribute_ = self.PenAttribute();
    return 1;
  }

  static int SetTermProp(VTermProp prop, VTermValue* val, void* user) noexcept {
    DosScreenEmulator& self = Self(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) {
      self.cursorVisible_ = val->boolean != 0;
      if (self.WritesPage0()) self.ShowCursorVisibility();
    } else if (prop == VTERM_PROP_ALTSCREEN) {
      bool on = val->boolean != 0;
      if (on != self.alternateScreen_) {
        self.alternateScreen_ = on;
        if (self.WritesPage0()) self.ShowNormalScreen();
      }
    }
    return 1;  // libvterm records a property only when it is accepted
  }

  static void DropReply(const char* /*bytes*/, std::size_t /*length*/, void* /*user*/) noexcept {}

  static constexpr VTermStateCallbacks kTable{
      .putglyph = PutGlyph,
      .movecursor = MoveCursor,
      .scrollrect = ScrollRect,
      .moverect = MoveRect,
      .erase = Erase,
      .initpen = nullptr,
      .setpenattr = SetPenAttr,
      .settermprop = SetTermProp,
      .bell = nullptr,
      .resize = nullptr,
      .setlineinfo = nullptr,
  };
};

void DosScreenEmulator::VTermDeleter::operator()(VTerm* terminal) const {
  vterm_free(terminal);
}

DosScreenEmulator::DosScreenEmulator(VideoMemory& video)
    : video_(video), terminal_(NewTerminal()), state_(vterm_obtain_state(terminal_.get())) {
  vterm_set_utf8(terminal_.get(), 1);
  vterm_output_set_callback(terminal_.get(), Callbacks::DropReply, nullptr);
  // Reset before the callbacks are in place: a hard reset erases the screen, and page 0 as it
  // stands is the screen.
  vterm_state_reset(state_, 1);
  vterm_state_set_callbacks(state_, &Callbacks::kTable, this);
  FeedTerminal(CursorPositionSequence(video_.CursorRow(0), video_.CursorColumn(0)));
}

DosScreenEmulator::~DosScreenEmulator() = default;

void DosScreenEmulator::Feed(std::string_view bytes) {
  // Lines that scroll off unseen may be left out from where the first line ends on.
  std::size_t lineEnd = bytes.find("\r\n");
  if (lineEnd != std::string_view::npos) {
    FeedWatched(bytes.substr(0, lineEnd + 2));
    bytes = WithoutUnseenLines(bytes.substr(lineEnd + 2));
  }
  FeedWatched(bytes);
}

std::string_view DosScreenEmulator::WithoutUnseenLines(std::string_view bytes) {
  if (!margins_.WholeScreen() || !filter_.AtRest()) return bytes;
  VTermPos cursor;
  vterm_state_get_cursorpos(state_, &cursor);
  if (cursor.col != 0) return bytes;
  UnseenLines unseen = ScrolledOffLines(bytes, cursor.row);
  FeedTerminal(unseen.pen);
  return bytes.substr(unseen.length);
}

void DosScreenEmulator::FeedWatched(std::string_view bytes) {
  margins_.See(bytes);
  FeedScanned(bytes);
}

void DosScreenEmulator::FeedScanned(std::string_view bytes) {
  while (!bytes.empty()) {
    std::optional<Mode47Switch> found = mode47_.Find(bytes);
    std::size_t length = found ? found->end : bytes.size();
    FeedTerminal(bytes.substr(0, length));
    // libvterm has read the mode 47 sequence and ignored it; mode 1047 is the same screen.
    if (found) FeedTerminal(found->on ? "\x1b[?1047h" : "\x1b[?1047l");
    bytes.remove_prefix(length);
  }
}

void DosScreenEmulator::TakeCursorFromVideo() {
  int row = video_.CursorRow(0);
  int column = video_.CursorColumn(0);
  // The job's output may have stopped inside a sequence or a character: cancel the one, end the
  // other with a blank, and leave the alternate screen, with page 0 left alone meanwhile.
  mode47_ = Mode47Scanner{};
  margins_.See("\x18");  // ends a sequence there as libvterm's below does
  muted_ = true;
  FeedTerminal("\x18\x1b[?1047l\x1b[0m ");
  muted_ = false;
  FeedTerminal(CursorPositionSequence(row, column));
}

void DosScreenEmulator::FeedTerminal(std::string_view bytes) {
  filter_.Filter(bytes, [this](std::string_view piece) {
    vterm_input_write(terminal_.get(), piece.data(), piece.size());
  });
}

void DosScreenEmulator::ShowCursorVisibility() {
  // Only a change of visibility sets the shape, so a shape the shell chose stays.
  bool shown = video_.Cursor(0).startLine < 8;
  if (shown != cursorVisible_) {
    video_.SetCursorShape(0, cursorVisible_ ? kVisibleCursor : kHiddenCursor);
  }
}

void DosScreenEmulator::ShowNormalScreen() {
  // The cursor moved on the alternate screen; the terminal shows it where it is now.
  VTermPos pos;
  vterm_state_get_cursorpos(state_, &pos);
  SetCursor(pos.row, pos.col);
  ShowCursorVisibility();
}

void DosScreenEmulator::SetCursor(int row, int column) {
  VTermPos on = OnScreen(VTermPos{row, column});
  video_.SetCursor(0, on.row, on.col);
}

std::uint8_t DosScreenEmulator::PenAttribute() const {
  int text = pen_.bold ? pen_.foreground | 8 : pen_.foreground;
  int ground = pen_.background;
  if (pen_.reverse) std::swap(text, ground);
  // The attribute's background has three bits: a bright one shows as its dark form.
  return static_cast<std::uint8_t>((pen_.blink ? 0x80 : 0) | ((ground & 7) << 4) | (text & 0x0F));
}

}  // namespace pc

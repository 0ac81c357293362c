#include "terminal/terminal_display.hpp"

#include <fcntl.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <cstdlib>

#include "base/cp437.hpp"
#include "base/word_wrap.hpp"
#include "terminal/cell_painter.hpp"
#include "terminal/key_decoder.hpp"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>
// term.h names every capability as a macro; these two would shadow ordinary words below.
#undef columns
#undef lines

namespace pc {
namespace {

// Out of curses: plain colours and a visible cursor, as the shell expects them.
constexpr std::string_view kPlainRestore = "\x1b[0m\x1b[?25h";

// The ways DECSCUSR shows a cursor; the PC's cursor always blinks.
constexpr int kBlinkingBlock = 1;
constexpr int kBlinkingUnderline = 3;

// A terminfo string capability, or empty where the terminal has none.
std::string Capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

// Whether LF and CR reach the terminal as they are written, without output processing adding a
// CR to LF, turning CR into LF or dropping a CR at column 0 (curses' screen modes leave them so).
bool PlainLineControls(int fd) {
  termios settings{};
  if (::tcgetattr(fd, &settings) != 0) return false;
  return (settings.c_oflag & OPOST) == 0 ||
         (settings.c_oflag & (ONLCR | OCRNL | ONOCR | ONLRET)) == 0;
}

// Where a cell of page 0 stands in the picture of what the normal screen shows.
std::size_t ShownIndex(int row, int column) {
  return static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(column);
}

// Whether the terminal keeps its normal screen while curses draws on the alternate one: the
// type has one (smcup), and it is not GNU screen's type, whose alternate screen is off unless
// its user turns it on (altscreen), while tmux, which answers to the same type, has it.
bool KeepsNormalScreen(const std::string& enterAlternateScreen) {
  const char* type = std::getenv("TERM");
  bool screenType = type != nullptr && std::string_view(type).starts_with("screen");
  return !enterAlternateScreen.empty() && !screenType;
}

}  // namespace

TerminalDisplay::TerminalDisplay(TerminalSession& session, const VideoMemory& video)
    : session_(session), video_(video) {
  session_.SetRestoreSequence(kPlainRestore);
  session_.SetScreenOwner([this] { LeaveForChild(); }, [this] { ResumeFromChild(); });
  TerminalSize size = session_.Size();
  if (size.rows == kRows && size.columns == kColumns) pageZeroShown_ = Picture(video, 0);
}

TerminalDisplay::~TerminalDisplay() {
  session_.SetScreenOwner({}, {});
  LeaveCurses();
  // The DOS screen stands on the terminal again for the jobs that write on it.
  if (screen_ != nullptr && !pageZeroShown_) ShowPageZero(video_);
  if (screen_ != nullptr) {
    delscreen(screen_);
    std::fclose(output_);
    std::fclose(input_);
  }
  if (pageZeroCursorVisible_ == false) session_.Write("\x1b[?25h");
}

void TerminalDisplay::Show(const VideoMemory& video) {
  int page = video.VisiblePage();
  if (page == 0) {
    ShowPageZero(video);
  } else {
    ShowOnCurses(video, page);
  }
}

void TerminalDisplay::Redraw() {
  redrawDue_ = true;
  pageZeroShown_.reset();
}

void TerminalDisplay::HandleTerminalEvents() {
  TerminalEvents events = session_.TakeEvents();
  if (events.continued) {
    // The stop restored the terminal behind curses' back; enter its screen again.
    if (inCurses_) LeaveCurses();
    pageZeroCursorVisible_.reset();
  }
  if (!events.resized && !events.continued) return;
  Redraw();
  Show(video_);
}

void TerminalDisplay::ShowPageZero(const VideoMemory& video) {
  LeaveCurses();
  PaintPageZeroChanges(video);
  SetPageZeroCursor(video.Cursor(0).startLine < 8);
}

void TerminalDisplay::PaintPageZeroChanges(const VideoMemory& video) {
  TerminalPalette palette = PageZeroPalette();
  std::string out;
  if (!pageZeroShown_) {
    out = "\x1b[0m\x1b[H\x1b[2J";
    pageZeroShown_.emplace();
    pageZeroShown_->fill(Cell{0, 0});  // no cell is taken to be shown
  }
  PaintState last =
      PaintChanges(Picture(video, 0), *pageZeroShown_, HowToPaint(video, palette), {}, out);
  if (last.style) out += "\x1b[0m";
  // Where page 0's cursor stands; after the last column the terminal's cursor waits to wrap.
  out += CursorTo(video.CursorRow(0), video.CursorColumn(0));
  session_.Write(out);
}

void TerminalDisplay::SetPageZeroCursor(bool visible) {
  if (pageZeroCursorVisible_ == visible) return;
  session_.Write(visible ? "\x1b[?25h" : "\x1b[?25l");
  pageZeroCursorVisible_ = visible;
}

void TerminalDisplay::ShowOnCurses(const VideoMemory& video, int page) {
  // Before the first page and after a resize: a terminal too small is asked once to grow.
  if (screen_ == nullptr || redrawDue_) session_.AskForSize({kRows, kColumns});
  EnterCurses();
  if (redrawDue_) SyncSize();
  ShownState now{page,
                 video.PageVersion(page),
                 static_cast<std::uint8_t>(video.Mode()),
                 video.ModeControl(),
                 video.CursorRow(page),
                 video.CursorColumn(page),
                 video.Cursor(page).startLine,
                 video.Cursor(page).endLine,
                 LINES,
                 COLS};
  if (!redrawDue_ && now == shown_) return;
  bool sizeChanged = now.rows != shown_.rows || now.columns != shown_.columns;
  bool redrawDue = redrawDue_;
  if (redrawDue || sizeChanged) werase(stdscr);
  redrawDue_ = false;

  CursorLook before = cursorLook_;
  bool pageFits = LINES >= kRows && COLS >= kColumns;
  if (!pageFits) DrawSizeNotice(LINES, COLS);
  if (!pageFits || redrawDue || sizeChanged) {
    // Curses clears or draws over the page; it takes the terminal to be in its own plain
    // colours, and the cursor where its last output left it, which the page's cells (written
    // here, not through curses) have moved: clearing the whole screen sets both right again.
    if (cursesTerminal_.style) session_.Write("\x1b[0m");
    cursesTerminal_ = {};
    cursesShown_.reset();
    clearok(curscr, TRUE);
    leaveok(stdscr, TRUE);
    wnoutrefresh(stdscr);
    doupdate();
  }
  if (pageFits) {
    PaintCursesPage(video, page);
    PlaceCursor(video, page);
  }
  // After curses' own output, which may have reset the cursor's style with its visibility.
  if (cursorLook_ != before && !setCursorStyle_.empty() && cursorLook_ != CursorLook::kHidden) {
    int style = cursorLook_ == CursorLook::kBlock ? kBlinkingBlock : kBlinkingUnderline;
    session_.Write(tiparm(setCursorStyle_.c_str(), style));
  }
  shown_ = now;
}

void TerminalDisplay::PaintCursesPage(const VideoMemory& video, int page) {
  CellPicture picture = Picture(video, page);
  PaintStyle how = HowToPaint(video, cursesPalette_);
  how.plainLineControls = PlainLineControls(session_.fd());
  how.canReverseIndex = canReverseIndex_;
  std::string out;
  if (!cursesShown_) cursesShown_ = ClearedPicture(picture, how, out);
  cursesTerminal_ = PaintChanges(picture, *cursesShown_, how, cursesTerminal_, out);
  session_.Write(out);
}

CellPicture TerminalDisplay::ClearedPicture(const CellPicture& picture, const PaintStyle& how,
                                            std::string& out) {
  // Erasing in the look of the most common blank leaves only the other cells to write, where
  // the terminal erases in the background in force, that look is a plain one and the page is
  // the whole screen (beyond it, a larger terminal stays in curses' plain colours).
  std::array<int, 256> blanks{};
  for (Cell cell : picture) {
    if (cell.character == ' ') ++blanks[cell.attribute];
  }
  auto most = std::max_element(blanks.begin(), blanks.end());
  Cell blank{' ', static_cast<std::uint8_t>(most - blanks.begin())};
  TerminalStyle style = StyleForAttribute(blank.attribute, how.context);
  CellPicture cleared;
  bool wholeScreen = LINES == kRows && COLS == kColumns;
  if (*most > 0 && wholeScreen && backColourErase_ &&
      how.context.palette != TerminalPalette::kMonochrome && !style.reverse) {
    out += SgrForStyle(style, how.context.palette) + "\x1b[H\x1b[2J";
    cursesTerminal_ = {style, 0};
    cleared.fill(blank);
  } else {
    // What the screen shows is not known: every cell differs from what it should show.
    for (std::size_t i = 0; i < picture.size(); ++i) {
      cleared[i] = {picture[i].character, static_cast<std::uint8_t>(~picture[i].attribute)};
    }
  }
  return cleared;
}

void TerminalDisplay::DrawSizeNotice(int rows, int columns) {
  std::string notice = "DARO needs 80 x 25; this terminal is " + std::to_string(columns) + " x " +
                       std::to_string(rows) + ". Please enlarge it.";
  std::string lines = WrapAtWords(notice, static_cast<std::size_t>(std::max(columns, 1)));
  std::size_t start = 0;
  for (int row = 0; row < rows && start < lines.size(); ++row) {
    std::size_t end = std::min(lines.find('\n', start), lines.size());
    mvwaddnstr(stdscr, row, 0, lines.c_str() + start,
               std::min(static_cast<int>(end - start), columns));
    start = end + 1;
  }
  if (cursorLook_ != CursorLook::kHidden) curs_set(0);
  cursorLook_ = CursorLook::kHidden;
}

void TerminalDisplay::PlaceCursor(const VideoMemory& video, int page) {
  CursorShape shape = video.Cursor(page);
  CursorLook look = shape.startLine >= 8   ? CursorLook::kHidden
                    : shape.startLine <= 4 ? CursorLook::kBlock
                                           : CursorLook::kUnderline;
  if (look != CursorLook::kHidden) {
    int row = std::clamp(video.CursorRow(page), 0, kRows - 1);
    int column = std::clamp(video.CursorColumn(page), 0, kColumns - 1);
    if (cursesTerminal_.cursor != row * kColumns + column) session_.Write(CursorTo(row, column));
    cursesTerminal_.cursor = row * kColumns + column;
  }
  if (look == cursorLook_) return;
  if (look == CursorLook::kHidden) {
    curs_set(0);
  } else if (look == CursorLook::kUnderline || curs_set(2) == ERR) {
    curs_set(1);
  }
  cursorLook_ = look;
}

void TerminalDisplay::EnterCurses() {
  if (inCurses_) return;
  bool first = screen_ == nullptr;
  if (first) StartCurses();
  SyncSize();
  session_.SetRestoreSequence(CursesRestoreSequence());
  clearok(curscr, TRUE);
  if (first && !asciiGlyphs_) {
    // Enter the alternate screen, then ask there, where the probe's glyph is wiped at once.
    wrefresh(stdscr);
    asciiGlyphs_ = !session_.AmbiguousWidthIsNarrow();
    clearok(curscr, TRUE);
  }
  session_.Write(kKeypadApplicationMode);
  // Curses draws over the normal screen where it has no alternate one.
  if (!keepsNormalScreen_) pageZeroShown_.reset();
  inCurses_ = true;
  shown_ = {};
  cursorLook_ = CursorLook::kUnknown;
}

void TerminalDisplay::StartCurses() {
  asciiGlyphs_ = !UnicodeUsable();
  int outputFd = ::fcntl(session_.fd(), F_DUPFD_CLOEXEC, 0);
  int inputFd = ::fcntl(session_.fd(), F_DUPFD_CLOEXEC, 0);
  output_ = outputFd < 0 ? nullptr : ::fdopen(outputFd, "w");
  input_ = inputFd < 0 ? nullptr : ::fdopen(inputFd, "r");
  if (output_ != nullptr && input_ != nullptr) screen_ = newterm(nullptr, output_, input_);
  if (screen_ == nullptr) {
    if (output_ != nullptr) std::fclose(output_);
    if (input_ != nullptr) std::fclose(input_);
    output_ = input_ = nullptr;
    const char* type = std::getenv("TERM");
    throw NoTerminal("DARO cannot use this terminal type (TERM=" +
                     std::string(type == nullptr ? "" : type) + ")");
  }
  // newterm leaves cbreak mode, where Ctrl+C is a signal; the keyboard wants every byte.
  raw();
  noecho();
  nonl();
  typeahead(-1);  // draw the whole screen even while keys are coming
  cursesPalette_ = PaletteForColours(tigetnum("colors"));
  // Started, curses would set its own colours on clearing; a monochrome display has none.
  if (has_colors() && ColoursUsable(video_)) start_color();
  canRepeat_ = !Capability("rep").empty();
  canReverseIndex_ = Capability("ri") == "\x1bM";
  keepsNormalScreen_ = KeepsNormalScreen(Capability("smcup"));
  backColourErase_ = tigetflag("bce") > 0;
  setCursorStyle_ = Capability("Ss");
  resetCursorStyle_ = Capability("Se");
}

void TerminalDisplay::SyncSize() {
  TerminalSize size = session_.Size();
  if (size.rows != LINES || size.columns != COLS) resizeterm(size.rows, size.columns);
}

void TerminalDisplay::LeaveCurses() {
  if (!inCurses_) return;
  std::string out(kKeypadNumericMode);
  if (!setCursorStyle_.empty()) out += resetCursorStyle_;
  if (cursesTerminal_.style) out += "\x1b[0m";
  cursesTerminal_ = {};
  cursesShown_.reset();
  session_.Write(out);
  endwin();
  inCurses_ = false;
  session_.SetRestoreSequence(kPlainRestore);
  pageZeroCursorVisible_.reset();  // endwin shows the cursor
}

void TerminalDisplay::LeaveForChild() {
  LeaveCurses();
}

void TerminalDisplay::ResumeFromChild() {
  Redraw();
  pageZeroCursorVisible_.reset();
}

bool TerminalDisplay::UnicodeUsable() {
  if (!unicode_) {
    auto utf8 = [] { return std::string_view(nl_langinfo(CODESET)) == "UTF-8"; };
    if (!utf8()) {
      std::string before = std::setlocale(LC_CTYPE, nullptr);
      if (std::setlocale(LC_CTYPE, "") == nullptr || !utf8()) {
        if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr || !utf8()) {
          std::setlocale(LC_CTYPE, before.c_str());
        }
      }
    }
    unicode_ = utf8();
  }
  return *unicode_;
}

TerminalPalette TerminalDisplay::PageZeroPalette() {
  if (screen_ != nullptr) return cursesPalette_;
  if (!pageZeroPalette_) {
    // Read the terminfo entry only, without starting curses.
    int error = 0;
    int colours = 8;
    if (setupterm(nullptr, session_.fd(), &error) == OK) {
      colours = tigetnum("colors");
      canRepeat_ = !Capability("rep").empty();
      del_curterm(cur_term);
    }
    pageZeroPalette_ = PaletteForColours(colours);
  }
  return *pageZeroPalette_;
}

void TerminalDisplay::AppendGlyph(std::string& out, std::uint8_t byte) {
  if (asciiGlyphs_ || !UnicodeUsable()) {
    out += Cp437ToAscii(byte);
  } else {
    AppendUtf8(out, Cp437ToUnicode(byte));
  }
}

PaintStyle TerminalDisplay::HowToPaint(const VideoMemory& video, TerminalPalette palette) {
  // Glyphs in UTF-8 are never repeated, as curses repeats none in a UTF-8 locale: terminals
  // that answer to a type with REP but have none (some IDEs' among them) are met there, and a
  // screen has few runs of one ASCII glyph to save bytes on.
  bool asciiOnly = asciiGlyphs_ || !UnicodeUsable();
  return {Context(video, palette), canRepeat_ && asciiOnly,
          [this](std::string& out, std::uint8_t byte) { AppendGlyph(out, byte); }};
}

CellPicture TerminalDisplay::Picture(const VideoMemory& video, int page) {
  CellPicture picture;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      picture[ShownIndex(row, column)] = video.Read(page, row, column);
    }
  }
  return picture;
}

AttributeContext TerminalDisplay::Context(const VideoMemory& video, TerminalPalette palette) const {
  return {video.BlinkEnabled(), ColoursUsable(video) ? palette : TerminalPalette::kMonochrome};
}

bool TerminalDisplay::ColoursUsable(const VideoMemory& video) const {
  return !coloursRefused_ && video.Mode() != VideoMode::kText80BlackWhite;
}

std::string TerminalDisplay::CursesRestoreSequence() const {
  std::string out(kKeypadNumericMode);
  out += resetCursorStyle_;
  out += Capability("sgr0");
  out += Capability("cnorm");
  out += Capability("rmcup");
  return out;
}

}  // namespace pc

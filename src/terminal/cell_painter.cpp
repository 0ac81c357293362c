#include "terminal/cell_painter.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace pc {
namespace {

// The order that takes the nearest cell next weighs the move to every cell left at each step:
// it is tried where few cells change, as a clock's digits.
constexpr std::size_t kNearestFirstCells = 64;

constexpr std::uint8_t kFullBlock = 0xDB;
constexpr std::uint8_t kBlank = ' ';

// The look a cell is written in. A blank written in place of a full block or of a glyph in
// its background's colour shows only its background: any text colour will do, and the one in
// force is kept.
struct Look {
  TerminalStyle style;  // its text colour is used only where none is known to be in force
  bool anyForeground = false;
  bool operator==(const Look&) const = default;

  bool ShownBy(const TerminalStyle& inForce) const { return From(inForce) == inForce; }
  // The terminal's SGR state once the look is switched to from `inForce`.
  TerminalStyle From(std::optional<TerminalStyle> inForce) const {
    TerminalStyle to = style;
    if (anyForeground && inForce) to.foreground = inForce->foreground;
    return to;
  }
};

// Whether a terminal with REP repeats `glyph` right: some (tmux before 3.5 among them) repeat
// only a plain ASCII glyph and drop or mangle the repeat of any other.
bool RepeatableGlyph(const std::string& glyph) {
  return glyph.size() == 1 && glyph[0] >= ' ' && glyph[0] <= '~';
}

std::string Csi(int number, char final) {
  return "\x1b[" + (number == 1 ? std::string() : std::to_string(number)) + final;
}

void KeepShorter(std::string& best, std::string way) {
  if (way.size() < best.size()) best = std::move(way);
}

class Painter {
 public:
  Painter(const CellPicture& wanted, const PaintStyle& how, PaintState state)
      : wanted_(wanted), how_(how), state_(state) {}

  // Writes `cells` in the order given, switching the look wherever it changes.
  void PaintCells(const std::vector<int>& cells) {
    for (std::size_t first = 0; first < cells.size();) {
      int last = cells[first];
      std::size_t end = first + 1;
      while (end < cells.size() && JoinsRun(cells[first], last, cells[end])) last = cells[end++];
      out_ += MoveTo(cells[first]);
      out_ += LookChange(cells[first]);
      state_.style = LookOf(cells[first]).From(state_.style);
      out_ += Run(cells[first], last - cells[first] + 1);
      // After the last column the terminal's cursor waits to wrap: where it goes next depends
      // on the terminal.
      state_.cursor = (last + 1) % kColumns == 0 ? std::nullopt : std::optional<int>(last + 1);
      first = end;
    }
  }

  // Whether `next` is best written by going on with the run of one glyph from `first` to
  // `last`: it and the cells before it take the run's glyph and look, and writing them again
  // (repeated where the terminal can) takes no more bytes than moving over them.
  bool JoinsRun(int first, int last, int next) const {
    if (next <= last || next / kColumns != first / kColumns) return false;
    for (int cell = last + 1; cell <= next; ++cell) {
      if (GlyphOf(cell) != GlyphOf(first) || LookOf(cell) != LookOf(first)) {
        return false;
      }
    }
    if (next == last + 1) return true;
    std::size_t longer = Run(first, next - first + 1).size() - Run(first, last - first + 1).size();
    return longer <= Move(last + 1, next).size() + Run(next, 1).size();
  }

  // The shortest bytes known that take the cursor to `target`.
  std::string MoveTo(int target) const { return Move(state_.cursor, target); }

  bool InLook(int cell) const { return state_.style && LookOf(cell).ShownBy(*state_.style); }

  // The SGR sequence that switches to the look of `cell`; empty where it is in force.
  std::string LookChange(int cell) const {
    if (InLook(cell)) return {};
    TerminalStyle style = LookOf(cell).From(state_.style);
    return state_.style ? SgrChange(*state_.style, style, how_.context.palette)
                        : SgrForStyle(style, how_.context.palette);
  }

  Look LookOf(int cell) const {
    const TerminalStyle& style = StyleOf(cell);
    if (BlankForBlock(cell)) {
      TerminalStyle blank;
      blank.foreground = blank.background = style.foreground;
      return {blank, true};
    }
    // In colours no cell is underlined or reversed, so a hidden glyph's blank shows only its
    // background.
    bool hiddenInColour = how_.context.palette != TerminalPalette::kMonochrome &&
                          !GlyphShown(wanted_[cell].attribute, how_.context);
    return {style, hiddenInColour};
  }

  std::string& Output() { return out_; }
  const PaintState& State() const { return state_; }

 private:
  const TerminalStyle& StyleOf(int cell) const {
    auto& style = styles_[wanted_[cell].attribute];
    if (!style) style = StyleForAttribute(wanted_[cell].attribute, how_.context);
    return *style;
  }

  // A full block is written as a blank in its colour where that looks the same: one byte in
  // place of three of UTF-8.
  bool BlankForBlock(int cell) const {
    return wanted_[cell].character == kFullBlock &&
           BackgroundShowsText(StyleOf(cell), how_.context.palette);
  }

  std::uint8_t GlyphOf(int cell) const {
    if (BlankForBlock(cell) || !GlyphShown(wanted_[cell].attribute, how_.context)) return kBlank;
    return wanted_[cell].character;
  }

  std::string Glyph(int cell) const {
    std::string glyph;
    how_.appendGlyph(glyph, GlyphOf(cell));
    return glyph;
  }

  std::string Move(std::optional<int> from, int target) const {
    if (from == target) return {};
    int row = target / kColumns;
    std::string best = CursorTo(row, target % kColumns);
    if (!from) return best;
    int fromRow = *from / kColumns, fromColumn = *from % kColumns;
    // To the target's row in the cursor's column, then along the row.
    std::string vertical = row == fromRow  ? std::string()
                           : row > fromRow ? Csi(row - fromRow, 'B')
                                           : Csi(fromRow - row, 'A');
    if (how_.plainLineControls && row > fromRow) {
      KeepShorter(vertical, std::string(static_cast<std::size_t>(row - fromRow), '\n'));
    }
    // A reverse index moves the cursor one row up; it scrolls only from the top row.
    if (how_.canReverseIndex && row == fromRow - 1) KeepShorter(vertical, "\x1bM");
    KeepShorter(best, vertical + Along(row * kColumns + fromColumn, target));
    return best;
  }

  // The shortest way from cell `from` to cell `to` of the same row.
  std::string Along(int from, int to) const {
    int fromColumn = from % kColumns, column = to % kColumns;
    if (column == fromColumn) return {};
    std::string best = Csi(column + 1, 'G');
    if (column == 0 && how_.plainLineControls) KeepShorter(best, "\r");
    if (column < fromColumn) {
      KeepShorter(best, Csi(fromColumn - column, 'D'));
      // A backspace is one byte; it moves the cursor one cell left.
      if (fromColumn - column < 4) KeepShorter(best, std::string(fromColumn - column, '\b'));
    } else {
      KeepShorter(best, Csi(column - fromColumn, 'C'));
      KeepShorter(best, SameLookBetween(from, to, best));
    }
    return best;
  }

  // The cells from `from` up to `to` written as they should be, which moves the cursor as well
  // where they all take the look in force; else `otherwise`.
  std::string SameLookBetween(int from, int to, const std::string& otherwise) const {
    if (!state_.style) return otherwise;
    std::string between;
    for (int cell = from; cell < to; ++cell) {
      if (!InLook(cell) || between.size() >= otherwise.size()) return otherwise;
      between += Glyph(cell);
    }
    return between;
  }

  // The bytes that write `length` cells from `first` in its glyph.
  std::string Run(int first, int length) const {
    std::string glyph = Glyph(first);
    // Some terminals take a repeat that ends next to the last column to have reached it, and
    // wrap the glyph after it: the run's cell there is written as it is.
    int last = (first + length - 1) % kColumns;
    int literal = last == kColumns - 2 ? 1 : 0;
    int repeated = length - 1 - literal;
    std::string repeat = Csi(repeated, 'b');
    std::string run;
    if (how_.canRepeat && RepeatableGlyph(glyph) && repeated > 0 &&
        repeat.size() < glyph.size() * repeated) {
      run = glyph + repeat;
      for (int i = 0; i < literal; ++i) run += glyph;
    } else {
      for (int i = 0; i < length; ++i) run += glyph;
    }
    return run;
  }

  const CellPicture& wanted_;
  const PaintStyle& how_;
  std::string out_;
  PaintState state_;
  mutable std::array<std::optional<TerminalStyle>, 256> styles_;
};

// The cells in the order that always takes the one written in the fewest bytes next, with the
// run of one glyph that starts there; all cells of the look in force first.
Painter PaintNearestFirst(const CellPicture& wanted, const PaintStyle& how, PaintState before,
                          std::vector<int> left) {
  Painter painter(wanted, how, before);
  while (!left.empty()) {
    bool lookLeft =
        std::any_of(left.begin(), left.end(), [&](int cell) { return painter.InLook(cell); });
    auto nearest = left.end();
    std::size_t fewest = 0;
    for (auto cell = left.begin(); cell != left.end(); ++cell) {
      bool inLook = painter.InLook(*cell);
      if (lookLeft && !inLook) continue;
      std::size_t bytes =
          painter.MoveTo(*cell).size() + (inLook ? 0 : painter.LookChange(*cell).size());
      if (nearest == left.end() || bytes < fewest)
        std::tie(nearest, fewest) = std::pair(cell, bytes);
    }
    auto end = nearest + 1;
    while (end != left.end() && painter.JoinsRun(*nearest, *(end - 1), *end)) ++end;
    painter.PaintCells(std::vector<int>(nearest, end));
    left.erase(nearest, end);
  }
  return painter;
}

}  // namespace

std::string CursorTo(int row, int column) {
  if (column == 0) return Csi(row + 1, 'H');
  return "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
}

PaintState PaintChanges(const CellPicture& wanted, CellPicture& shown, const PaintStyle& how,
                        PaintState before, std::string& out) {
  // The changed cells as they stand, and by look (the look in force first) so that each look
  // is switched to once.
  std::vector<int> inPlace;
  std::vector<std::pair<Look, std::vector<int>>> groups;
  Painter looks(wanted, how, before);
  for (int cell = 0; cell < kRows * kColumns; ++cell) {
    if (wanted[cell] == shown[cell]) continue;
    inPlace.push_back(cell);
    Look look = looks.LookOf(cell);
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const auto& entry) { return entry.first == look; });
    if (group == groups.end()) {
      group = groups.emplace(looks.InLook(cell) ? groups.begin() : groups.end(), look,
                             std::vector<int>{});
    }
    group->second.push_back(cell);
  }
  std::vector<int> byLook;
  for (const auto& [look, cells] : groups) byLook.insert(byLook.end(), cells.begin(), cells.end());

  std::vector<Painter> tried;
  for (const auto* order : {&byLook, &inPlace}) {
    tried.emplace_back(wanted, how, before).PaintCells(*order);
  }
  if (inPlace.size() <= kNearestFirstCells) {
    tried.push_back(PaintNearestFirst(wanted, how, before, inPlace));
  }
  // The first of the shortest, so that an equal length keeps each look switched to once.
  auto best = std::min_element(tried.begin(), tried.end(), [](Painter& a, Painter& b) {
    return a.Output().size() < b.Output().size();
  });
  out += best->Output();
  shown = wanted;
  return best->State();
}

}  // namespace pc

#include "pc/cell_painter.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace pc {
namespace {

// The order that takes the nearest cell next weighs the move to every cell left at each step:
// it is tried where few cells change, as a clock's digits.
constexpr std::size_t kNearestFirstCells = 64;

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
      const TerminalStyle& style = StyleOf(cells[first]);
      std::size_t end = first + 1;
      while (end < cells.size() && cells[end] == cells[end - 1] + 1 && cells[end] % kColumns != 0 &&
             wanted_[cells[end]].character == wanted_[cells[first]].character &&
             StyleOf(cells[end]) == style) {
        ++end;
      }
      out_ += MoveTo(cells[first]);
      if (state_.style != style) {
        out_ += state_.style ? SgrChange(*state_.style, style, how_.context.palette)
                             : SgrForStyle(style, how_.context.palette);
        state_.style = style;
      }
      WriteRun(cells[first], static_cast<int>(end - first));
      first = end;
    }
  }

  // The shortest bytes known that take the cursor to `target`.
  std::string MoveTo(int target) const {
    if (state_.cursor == target) return {};
    int row = target / kColumns;
    std::string best = CursorTo(row, target % kColumns);
    if (!state_.cursor) return best;
    int fromRow = *state_.cursor / kColumns, fromColumn = *state_.cursor % kColumns;
    // To the target's row in the cursor's column, then along the row.
    std::string vertical = row == fromRow  ? std::string()
                           : row > fromRow ? Csi(row - fromRow, 'B')
                                           : Csi(fromRow - row, 'A');
    if (how_.plainLineControls && row > fromRow) {
      KeepShorter(vertical, std::string(static_cast<std::size_t>(row - fromRow), '\n'));
    }
    KeepShorter(best, vertical + Along(row * kColumns + fromColumn, target));
    return best;
  }

  const TerminalStyle& StyleOf(int cell) const {
    auto& style = styles_[wanted_[cell].attribute];
    if (!style) style = StyleForAttribute(wanted_[cell].attribute, how_.context);
    return *style;
  }

  std::string& Output() { return out_; }
  const PaintState& State() const { return state_; }

 private:
  std::string Glyph(int cell) const {
    std::string glyph;
    how_.appendGlyph(glyph, wanted_[cell].character);
    return glyph;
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
      if (StyleOf(cell) != *state_.style || between.size() >= otherwise.size()) return otherwise;
      between += Glyph(cell);
    }
    return between;
  }

  void WriteRun(int first, int length) {
    std::string glyph = Glyph(first);
    // Some terminals take a repeat that ends next to the last column to have reached it, and
    // wrap the glyph after it: the run's cell there is written as it is.
    int last = (first + length - 1) % kColumns;
    int literal = last == kColumns - 2 ? 1 : 0;
    int repeated = length - 1 - literal;
    std::string repeat = Csi(repeated, 'b');
    if (how_.canRepeat && repeated > 0 && repeat.size() < glyph.size() * repeated) {
      out_ += glyph + repeat;
      for (int i = 0; i < literal; ++i) out_ += glyph;
    } else {
      for (int i = 0; i < length; ++i) out_ += glyph;
    }
    int after = first + length;
    // After the last column the terminal's cursor waits to wrap: where it goes next depends on
    // the terminal.
    state_.cursor = after % kColumns == 0 ? std::nullopt : std::optional<int>(after);
  }

  const CellPicture& wanted_;
  const PaintStyle& how_;
  std::string out_;
  PaintState state_;
  mutable std::array<std::optional<TerminalStyle>, 256> styles_;
};

using LookGroups = std::vector<std::pair<TerminalStyle, std::vector<int>>>;

// The cells of each look in turn, always the one the cursor reaches in the fewest bytes next,
// with the run of one glyph that starts there.
Painter PaintNearestFirst(const CellPicture& wanted, const PaintStyle& how, PaintState before,
                          const LookGroups& groups) {
  Painter painter(wanted, how, before);
  for (const auto& [style, cells] : groups) {
    std::vector<int> left = cells;
    while (!left.empty()) {
      auto nearest = left.begin();
      std::size_t shortest = painter.MoveTo(*nearest).size();
      for (auto cell = left.begin() + 1; cell != left.end() && shortest > 0; ++cell) {
        std::size_t bytes = painter.MoveTo(*cell).size();
        if (bytes < shortest) std::tie(nearest, shortest) = std::pair(cell, bytes);
      }
      auto end = nearest + 1;
      while (end != left.end() && *end == *(end - 1) + 1 && *end % kColumns != 0 &&
             wanted[*end].character == wanted[*nearest].character) {
        ++end;
      }
      painter.PaintCells(std::vector<int>(nearest, end));
      left.erase(nearest, end);
    }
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
  LookGroups groups;
  Painter styles(wanted, how, before);
  for (int cell = 0; cell < kRows * kColumns; ++cell) {
    if (wanted[cell] == shown[cell]) continue;
    inPlace.push_back(cell);
    const TerminalStyle& style = styles.StyleOf(cell);
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const auto& entry) { return entry.first == style; });
    if (group == groups.end()) {
      group = groups.emplace(before.style == style ? groups.begin() : groups.end(), style,
                             std::vector<int>{});
    }
    group->second.push_back(cell);
  }
  std::vector<int> byLook;
  for (const auto& [style, cells] : groups) byLook.insert(byLook.end(), cells.begin(), cells.end());

  std::vector<Painter> tried;
  for (const auto* order : {&byLook, &inPlace}) {
    tried.emplace_back(wanted, how, before).PaintCells(*order);
  }
  if (inPlace.size() <= kNearestFirstCells) {
    tried.push_back(PaintNearestFirst(wanted, how, before, groups));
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

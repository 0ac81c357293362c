#include "pc/cell_painter.hpp"

#include <algorithm>
#include <vector>

namespace pc {
namespace {

std::string Csi(int number, char final) {
  return "\x1b[" + (number == 1 ? std::string() : std::to_string(number)) + final;
}

class Painter {
 public:
  Painter(const CellPicture& wanted, const PaintStyle& how, std::string& out)
      : wanted_(wanted), how_(how), out_(out) {}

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
      MoveTo(cells[first]);
      if (current_ != style) {
        out_ += current_ ? SgrChange(*current_, style, how_.context.palette)
                         : SgrForStyle(style, how_.context.palette);
        current_ = style;
      }
      WriteRun(cells[first], static_cast<int>(end - first));
      first = end;
    }
  }

  const TerminalStyle& StyleOf(int cell) {
    auto& style = styles_[wanted_[cell].attribute];
    if (!style) style = StyleForAttribute(wanted_[cell].attribute, how_.context);
    return *style;
  }

  std::optional<TerminalStyle> current_;

 private:
  std::string Glyph(int cell) const {
    std::string glyph;
    how_.appendGlyph(glyph, wanted_[cell].character);
    return glyph;
  }

  void MoveTo(int target) {
    if (cursor_ == target) return;
    int row = target / kColumns, column = target % kColumns;
    std::string best = CursorTo(row, column);
    auto consider = [&](std::string way) {
      if (way.size() < best.size()) best = std::move(way);
    };
    if (cursor_) {
      int fromRow = *cursor_ / kColumns, fromColumn = *cursor_ % kColumns;
      std::string vertical = row == fromRow  ? std::string()
                             : row > fromRow ? Csi(row - fromRow, 'B')
                                             : Csi(fromRow - row, 'A');
      consider(vertical + Csi(column + 1, 'G'));
      if (column == fromColumn) consider(vertical);
      if (column < fromColumn) {
        consider(vertical + Csi(fromColumn - column, 'D'));
        // A backspace is one byte; it moves the cursor one cell left.
        if (fromColumn - column < 4) consider(vertical + std::string(fromColumn - column, '\b'));
      }
      if (column > fromColumn) consider(vertical + Csi(column - fromColumn, 'C'));
      if (row == fromRow && column > fromColumn) consider(SameLookBetween(*cursor_, target, best));
    }
    out_ += best;
  }

  // The cells from `from` up to `to` written again, which moves the cursor as well where they
  // all share the look in force; else `otherwise`.
  std::string SameLookBetween(int from, int to, const std::string& otherwise) {
    std::string between;
    for (int cell = from; cell < to; ++cell) {
      if (StyleOf(cell) != *current_ || between.size() >= otherwise.size()) return otherwise;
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
    cursor_ = after % kColumns == 0 ? std::nullopt : std::optional<int>(after);
  }

  const CellPicture& wanted_;
  const PaintStyle& how_;
  std::string& out_;
  std::optional<int> cursor_;
  std::array<std::optional<TerminalStyle>, 256> styles_;
};

}  // namespace

std::string CursorTo(int row, int column) {
  if (column == 0) return Csi(row + 1, 'H');
  return "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
}

std::optional<TerminalStyle> PaintChanges(const CellPicture& wanted, CellPicture& shown,
                                          const PaintStyle& how,
                                          std::optional<TerminalStyle> current, std::string& out) {
  // Two orders of the changed cells: as they stand, or by look (the look in force first) so
  // that each look is switched to once. The shorter output is kept.
  std::vector<int> inPlace;
  std::vector<std::pair<TerminalStyle, std::vector<int>>> groups;
  Painter styles(wanted, how, out);
  for (int cell = 0; cell < kRows * kColumns; ++cell) {
    if (wanted[cell] == shown[cell]) continue;
    inPlace.push_back(cell);
    const TerminalStyle& style = styles.StyleOf(cell);
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const auto& entry) { return entry.first == style; });
    if (group == groups.end()) {
      group = groups.emplace(current == style ? groups.begin() : groups.end(), style,
                             std::vector<int>{});
    }
    group->second.push_back(cell);
  }
  std::vector<int> byLook;
  for (const auto& [style, cells] : groups) byLook.insert(byLook.end(), cells.begin(), cells.end());

  std::optional<TerminalStyle> after;
  std::string best;
  for (const auto* order : {&byLook, &inPlace}) {
    std::string bytes;
    Painter painter(wanted, how, bytes);
    painter.current_ = current;
    painter.PaintCells(*order);
    if (order == &byLook || bytes.size() < best.size()) {
      best = std::move(bytes);
      after = painter.current_;
    }
  }
  out += best;
  shown = wanted;
  return after;
}

}  // namespace pc

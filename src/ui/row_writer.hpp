#pragma once
// Writes characters along one row of the active page from a starting cell and knows where the
// next one goes; nothing is written past column 80.

#include <cstdint>
#include <string_view>

#include "state/shell.hpp"

namespace ui {

class RowWriter {
 public:
  RowWriter(state::Shell& shell, int row, int column)
      : shell_(shell), page_(shell.state.activePage), row_(row), column_(column) {}

  RowWriter& Put(std::uint8_t character, std::uint8_t attribute, int count = 1) {
    for (int i = 0; i < count && column_ <= 80; ++i) {
      shell_.video.WriteCell(page_, row_, column_++, character, attribute);
    }
    return *this;
  }
  RowWriter& Text(std::string_view text, std::uint8_t attribute) {
    for (char c : text) Put(static_cast<std::uint8_t>(c), attribute);
    return *this;
  }
  int column() const { return column_; }

 private:
  state::Shell& shell_;
  int page_;
  int row_;
  int column_;
};

}  // namespace ui

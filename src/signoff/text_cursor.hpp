#pragma once
// Writes characters along one row of the active page from a starting cell, and knows where the
// next one goes, as the sign-off screen's drawing counts its columns.

#include <cstdint>
#include <string_view>

#include "core/shell.hpp"

namespace signoff {

class TextCursor {
 public:
  TextCursor(core::Shell& shell, int row, int column)
      : shell_(shell), page_(shell.state.activePage), row_(row), column_(column) {}

  TextCursor& Put(std::uint8_t character, std::uint8_t attribute, int count = 1) {
    if (count <= 0) return *this;
    shell_.video.WriteRepeated(page_, row_, column_, character, attribute, count);
    column_ += count;
    return *this;
  }
  TextCursor& Text(std::string_view text, std::uint8_t attribute) {
    for (char c : text) Put(static_cast<std::uint8_t>(c), attribute);
    return *this;
  }
  int column() const { return column_; }

 private:
  core::Shell& shell_;
  int page_;
  int row_;
  int column_;
};

}  // namespace signoff

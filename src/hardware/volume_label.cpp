/*
 * Checks a volume label and returns it in upper case, or throws std::invalid_argument with the
 * reason. Length and outer blanks are tested first, then each character is checked and converted
 * in one pass.
 */
#include "hardware/volume_label.hpp"

#include <cctype>
#include <stdexcept>

namespace pc {
namespace {

constexpr std::size_t kMaxLabel = 11;
// Besides control characters, what DOS refuses in a volume label.
constexpr std::string_view kNotInLabel = "*?/\\|.,;:+=[]<>\"";

}  // namespace

std::string CheckVolumeLabel(std::string_view label) {
  if (label.empty()) throw std::invalid_argument("a volume label needs at least one character");
  if (label.size() > kMaxLabel) {
    throw std::invalid_argument("a volume label has at most 11 characters: '" + std::string(label) +
                                "'");
  }
  // The empty label has to be refused before this, as front and back need a character to look at.
  if (label.front() == ' ' || label.back() == ' ') {
    throw std::invalid_argument("a volume label cannot begin or end with a blank");
  }
  std::string upper;
  for (char c : label) {
    // Bytes above 0x7E fail here whether char is signed or not.
    bool printable = c >= ' ' && c <= '~';
    if (!printable || kNotInLabel.find(c) != std::string_view::npos) {
      std::string shown = printable ? std::string("'") + c + "'" : "a control character";
      throw std::invalid_argument("a volume label cannot hold " + shown);
    }
    upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  return upper;
}

}  // namespace pc

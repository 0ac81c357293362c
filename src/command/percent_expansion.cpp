/*
 * Copies a batch line while replacing its percent forms in one pass, so inserted text is not
 * scanned again.
 */
#include "command/percent_expansion.hpp"

namespace command {

std::string ExpandPercents(std::string_view line, const std::vector<std::string>& parameters,
                           const DosEnvironment& environment) {
  std::string out;
  for (std::size_t at = 0; at < line.size(); ++at) {
    if (line[at] != '%') {
      out += line[at];
      continue;
    }
    if (at + 1 == line.size()) break;
    char next = line[at + 1];
    if (next == '%') {
      out += '%';
      ++at;
    } else if (next >= '0' && next <= '9') {
      std::size_t index = static_cast<std::size_t>(next - '0');
      if (index < parameters.size()) out += parameters[index];
      ++at;
    } else if (std::size_t close = line.find('%', at + 1); close != std::string_view::npos) {
      // For "%PATH%" at 0 the close is at 5, the name has 5 - 0 - 1 = 4 characters, and the scan
      // resumes behind the close.
      out += environment.Get(line.substr(at + 1, close - at - 1)).value_or("");
      at = close;
    }
  }
  return out;
}

}  // namespace command

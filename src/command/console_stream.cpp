/*
 * Adapts a Console to a stream buffer: single characters and blocks both leave through xsputn, and
 * underflow fetches a line when the last one is used up.
 */
#include "command/console_stream.hpp"

#include <optional>

namespace command {

std::streambuf::int_type ConsoleStreamBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  char byte = traits_type::to_char_type(c);
  xsputn(&byte, 1);
  return c;
}

std::streamsize ConsoleStreamBuffer::xsputn(const char* text, std::streamsize count) {
  std::string shown;
  for (std::streamsize i = 0; i < count; ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) shown += '\r';
    shown += text[i];
  }
  console_.Write(shown);
  return count;
}

std::streambuf::int_type ConsoleStreamBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  std::optional<std::string> line = console_.ReadLine();
  if (!line) return traits_type::eof();
  // ReadLine strips the line end, so it is put back for std::getline. The text sits in a member
  // because setg keeps pointers into it.
  line_ = *line + "\n";
  setg(line_.data(), line_.data(), line_.data() + line_.size());
  return traits_type::to_int_type(*gptr());
}

}  // namespace command

#pragma once
// A Console as standard streams, for code that talks through std::istream and std::ostream:
// what is written goes to the console (a line end becomes "\r\n", as the DOS screen wants it),
// and what is read comes from it one typed line at a time.

#include <istream>
#include <ostream>
#include <streambuf>
#include <string>

#include "command/console.hpp"

namespace command {

class ConsoleStreamBuffer final : public std::streambuf {
 public:
  explicit ConsoleStreamBuffer(Console& console) : console_(console) {}

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int_type underflow() override;

 private:
  Console& console_;
  std::string line_;  // the line being read, with its end
};

// Both streams on one console while the object lives.
class ConsoleStreams {
 public:
  explicit ConsoleStreams(Console& console) : buffer_(console), in(&buffer_), out(&buffer_) {}
  ConsoleStreams(const ConsoleStreams&) = delete;
  ConsoleStreams& operator=(const ConsoleStreams&) = delete;

 private:
  ConsoleStreamBuffer buffer_;

 public:
  std::istream in;
  std::ostream out;
};

}  // namespace command

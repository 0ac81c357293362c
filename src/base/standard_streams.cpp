#include "base/standard_streams.hpp"

#include <cstdio>
#include <ext/stdio_sync_filebuf.h>

namespace pc {
namespace {

// A stream over one of C's standard files, set up as its standard stream is.
template <typename Stream>
struct StdioStream {
  StdioStream(std::FILE* file, std::ostream* tiedTo, std::ios::fmtflags flags)
      : buffer(file), stream(&buffer) {
    stream.tie(tiedTo);
    stream.setf(flags);
  }
  __gnu_cxx::stdio_sync_filebuf<char> buffer;
  Stream stream;
};

}  // namespace

std::ostream& StandardOutput() {
  static StdioStream<std::ostream> output(stdout, nullptr, {});
  return output.stream;
}

std::istream& StandardInput() {
  static StdioStream<std::istream> input(stdin, &StandardOutput(), {});
  return input.stream;
}

std::ostream& StandardError() {
  static StdioStream<std::ostream> error(stderr, &StandardOutput(), std::ios::unitbuf);
  return error.stream;
}

}  // namespace pc

#pragma once
// The standard input, output and error as C++ streams, made at their first use. <iostream>
// makes std::cin, std::cout and std::cerr, and the whole C++ locale with them, before main of
// every program that includes it: about half a megabyte of pages at every start, which the
// shell's first screen, drawn without a stream, never needs.

#include <istream>
#include <ostream>

namespace pc {

// Each one behaves as its standard stream: in step with C's stdio (nothing buffered of its own,
// so no input is read ahead), the input and the error tied to the output, the error flushed
// after every output operation.
std::istream& StandardInput();
std::ostream& StandardOutput();
std::ostream& StandardError();

}  // namespace pc

#pragma once
// COPY source[+source...] [destination]: files to a file, a directory or a drive, with
// wildcards in the source and in the destination's name ("COPY *.TXT B:*.BAK"). Several
// sources into one file are joined, as "COPY A+B C" and "COPY *.TXT ALL.TXT" join them.
// /A, /B and /V are accepted and change nothing: files are copied byte for byte.

#include <string_view>

#include "command/processor_state.hpp"

namespace command {

void RunCopy(ProcessorState& state, std::string_view tail);

}  // namespace command

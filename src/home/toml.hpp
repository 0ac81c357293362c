#pragma once
// The TOML library as DARO includes it, everywhere the same. Its internal checks are off in
// every build, as in the library's packaged release build: some of them fail on malformed
// input ("[\" among others), where the parser goes on to report the text as not TOML. The
// characters that it cannot read at all are refused before it sees them (pc/toml_text.hpp).

#define TOML_ASSERT(expr) static_cast<void>(0)
#include <toml++/toml.h>

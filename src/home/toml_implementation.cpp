// The compiled part of the TOML parser and writer, built once here for every reader of
// machine.toml and messages.toml; the others include the header for its declarations only.
// Programs then start without loading a library of its own.
#define TOML_IMPLEMENTATION
#include "home/toml.hpp"

#pragma once
// The key viewer behind `daro --keys`: shows, for each key pressed, the bytes the terminal sent
// and the PC key code that DARO reads from them, so a user can see what a terminal does with
// Shift, Ctrl and Alt.

namespace daro {

// Runs until Ctrl+D or the end of input, with the terminal already in raw mode, and returns
// the exit status 0.
int RunKeyViewer(int ttyFdIn, int ttyFdOut);

}  // namespace daro

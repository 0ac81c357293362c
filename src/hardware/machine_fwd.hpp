#pragma once
// The machine and its drives by name alone, for what holds a reference to them and hands it on
// without using them: the shell's layers see the PC only through dos.

namespace pc {

struct Machine;
class Drives;

}  // namespace pc

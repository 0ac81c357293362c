#pragma once
// A program stub: the file on a drive that stands for one of DARO's own programs, such as
// C:\QUEUE\KIPA.EXE for the loader. Its first line is
//
//   daro-program NAME
//
// with NAME one of daro, daro-command, kipa, telo. A stub is not executable and names no host
// path, so no host runs it by mistake and a home does not depend on where the binaries were
// built or installed: whoever starts a program found on a drive starts, for a stub, the binary
// NAME beside its own executable.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

// The whole text of the stub that stands for `program`.
std::string ProgramStubText(std::string_view program);

// The DARO program that the stub `file` names; nothing when `file` is no stub (any other file,
// a stub naming another program, a file that cannot be read).
std::optional<std::string> StubbedProgram(const std::filesystem::path& file);

// The directory of the running program's executable, where the other programs lie beside it.
std::filesystem::path OwnProgramDirectory();

// What to execute for a program file found on a drive: the binary a stub names, beside the
// running program; any other file itself.
std::filesystem::path ExecutableFor(const std::filesystem::path& file);

}  // namespace pc

#pragma once
// The BASIC interpreters end a program's run at END, or at its last line, by going back to
// their own prompt (bwbasic does so whenever its input is a terminal, as BASICA did); only
// SYSTEM leaves the interpreter. A job must end with its program, so the interpreter is given
// a copy of the program in which every END statement reads SYSTEM and a last line SYSTEM
// follows. The program itself is never changed.

#include <filesystem>
#include <string>
#include <string_view>

namespace loader {

// The program text with its END statements as SYSTEM (END IF, END SUB and the like, strings,
// REM and ' comments are left alone) and a line SYSTEM at its end, in the program's own line
// ends. A DOS end-of-file mark (Ctrl+Z) ends the text.
std::string EndingWithSystem(std::string_view program);

// That copy, written into a fresh private temporary directory under the program's own file
// name and removed with it when the object goes.
class BasicProgramCopy {
 public:
  // Throws std::runtime_error, saying why, when the program cannot be read or copied.
  explicit BasicProgramCopy(const std::filesystem::path& program);
  ~BasicProgramCopy();
  BasicProgramCopy(const BasicProgramCopy&) = delete;
  BasicProgramCopy& operator=(const BasicProgramCopy&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path directory_;
  std::filesystem::path path_;
};

}  // namespace loader

#pragma once
// Reading a batch file as DOS does: one line at a time, the file opened anew at the byte
// offset where the previous line ended and closed again, so a file that a program rewrote
// while the batch ran is read on at the same offset in its new text.
//
// A line ends at CR, and a LF right after it belongs to that end; a LF inside a line is text.
// Where the rest of the file holds no CR at all (a file edited on Linux), lines end at LF.
// Ctrl+Z ends the file.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace command {

struct BatchLine {
  std::string text;          // without its end
  std::uint64_t nextOffset;  // where the next line begins
};

// The line at `offset`; nothing at the end of the file. Throws std::system_error when the
// file cannot be read.
std::optional<BatchLine> ReadBatchLine(const std::filesystem::path& file, std::uint64_t offset);

// Where a search for the CR that would make a LF text ended, kept for the next line's.
struct CrSearch {
  std::uint64_t from = 0;
  std::uint64_t nextCrOrEnd = 0;  // or the end of the text where there is none
  bool isCr = false;
};

// A batch file read whole at once, its lines split as ReadBatchLine splits them: for a look
// over many lines (naming the jobs behind a place), which would otherwise open the file for
// each. What the file becomes afterwards is not seen; the batch itself is run by ReadBatchLine.
class BatchSnapshot {
 public:
  // Throws std::system_error when the file cannot be read.
  explicit BatchSnapshot(const std::filesystem::path& file);
  std::optional<BatchLine> Line(std::uint64_t offset);

 private:
  std::string text_;
  CrSearch search_;
};

}  // namespace command

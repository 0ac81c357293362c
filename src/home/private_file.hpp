#pragma once
// Files of the machine home that only its owner may read (folders 0700, files 0600), written
// so that a crash never leaves half a file under the final name: the bytes go to a temporary
// file in the same folder first, which then takes the name.

#include <chrono>
#include <filesystem>
#include <string_view>

namespace pc {

// Creates the folder (mode 0700) when it is missing. Throws std::system_error.
void MakePrivateFolder(const std::filesystem::path& folder);

// Writes `bytes` to a new file of its own (mode 0600) in `folder`, named with
// kTemporaryPrefix, and returns its path. Throws std::system_error, leaving nothing behind.
std::filesystem::path WriteTemporaryFile(const std::filesystem::path& folder,
                                         std::string_view bytes);

// Writes `bytes` to `file`, replacing what it held in one step. Throws std::system_error.
void ReplacePrivateFile(const std::filesystem::path& file, std::string_view bytes);

// Removes the temporary files that a writer which died left in `folder`: those older than
// `age`, so that a writer at work keeps its own. Errors are ignored; this is tidying.
void RemoveStaleTemporaryFiles(const std::filesystem::path& folder,
                               std::chrono::seconds age = std::chrono::minutes(1));

inline constexpr std::string_view kTemporaryPrefix = ".new-";

}  // namespace pc

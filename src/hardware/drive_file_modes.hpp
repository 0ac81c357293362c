#pragma once
// The modes of what is made on a drive: files 0644 and folders 0755, whatever the umask of the
// program that makes them. A drive's files are read by the host's other programs and users,
// and a umask of 000 must not leave them open for anybody to write; a private umask must not
// hide them. The machine home's own private files keep their modes (private_file.hpp).
//
// Nothing written through DOS is a program of the host: a file made on a drive has no execute
// bit, and one written there loses its execute bits (its other bits stay). The programs on a
// drive are put there by the host's administrator, not by an operator's ECHO or COPY.

#include <sys/types.h>

#include <filesystem>
#include <string_view>

namespace pc {

inline constexpr mode_t kDriveFileMode = 0644;
inline constexpr mode_t kDriveFolderMode = 0755;

// open(2) for a file on a drive: a file that this call creates (O_CREAT in `flags`) gets
// kDriveFileMode; one that is there already keeps its own, less its execute bits when it is
// opened for writing only or emptied (O_WRONLY, O_TRUNC). One opened for reading and writing
// keeps them until it is written: DropExecuteBits then. Returns the descriptor, or -1 with errno
// set.
int OpenDriveFile(const std::filesystem::path& file, int flags);

// Takes the execute bits off the open regular file `fd`, keeping its other bits.
void DropExecuteBits(int fd);

// Writes the whole of `bytes` to `file`, which is created (as OpenDriveFile creates it) or
// emptied. Returns false, with errno set, when it cannot.
[[nodiscard]] bool WriteDriveFile(const std::filesystem::path& file, std::string_view bytes);

// mkdir(2) for a folder on a drive, with kDriveFolderMode. Returns 0, or -1 with errno set.
int MakeDriveFolder(const std::filesystem::path& folder);

}  // namespace pc

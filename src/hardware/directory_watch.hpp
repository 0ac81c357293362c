#pragma once
// Whether names were made, renamed or removed in a directory since a moment, told by the
// kernel (inotify) rather than by the directory's times: a change in the same tick of the
// clock as a listing leaves those times as they were, a watch sees it. Only changes made on
// this host are seen, so a caller on a network file system goes without.

#include <filesystem>
#include <map>
#include <optional>

#include "base/unique_fd.hpp"

namespace pc {

class DirectoryWatch {
 public:
  // A directory being watched from a moment on.
  struct Since {
    unsigned long instance = 0;  // the watches it belongs to: those ended count as changed
    int watch = -1;
    unsigned long changes = 0;  // the watch's changes seen by then
  };

  // Watches `directory` from now on; nothing when the kernel gives no watch (no instance or
  // watch left to this user): the caller goes without.
  std::optional<Since> Watch(const std::filesystem::path& directory);
  // Whether anything may have happened to the directory since then.
  bool ChangedSince(const Since& since);
  // Ends every watch.
  void Clear();

 private:
  void ReadEvents();

  UniqueFd fd_;
  unsigned long instance_ = 0;
  std::map<int, unsigned long> changes_;  // by watch
};

}  // namespace pc

#include "hardware/directory_watch.hpp"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace pc {
namespace {

// A name made, moved in or out, or removed; the directory's own attributes (or a name's)
// changed; the directory itself moved or removed (the kernel then ends the watch, IN_IGNORED).
constexpr std::uint32_t kChanges =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

}  // namespace

std::optional<DirectoryWatch::Since> DirectoryWatch::Watch(const std::filesystem::path& directory) {
  if (!fd_.valid()) {
    fd_.Reset(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!fd_.valid()) return std::nullopt;
    ++instance_;
  }
  int watch = ::inotify_add_watch(fd_.get(), directory.c_str(), kChanges | IN_ONLYDIR);
  if (watch < 0) return std::nullopt;
  // A directory watched already keeps its watch: the changes that came before now are read
  // first, so that only later ones count.
  ReadEvents();
  if (!fd_.valid()) return std::nullopt;
  return Since{instance_, watch, changes_[watch]};
}

bool DirectoryWatch::ChangedSince(const Since& since) {
  if (!fd_.valid() || since.instance != instance_) return true;
  ReadEvents();
  auto found = changes_.find(since.watch);
  return !fd_.valid() || found == changes_.end() || found->second != since.changes;
}

void DirectoryWatch::Clear() {
  fd_.Reset();
  changes_.clear();
}

// Every event the kernel holds: a change's event is there once the call that made it has
// returned, whoever made it. Events lost (the kernel's queue overflowed) or unreadable end
// every watch, so that all count as changed.
void DirectoryWatch::ReadEvents() {
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd_.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return;
    if (n <= 0) return Clear();
    for (ssize_t at = 0; at < n;) {
      inotify_event event{};
      std::memcpy(&event, buffer + at, sizeof event);
      if ((event.mask & IN_Q_OVERFLOW) != 0) return Clear();
      ++changes_[event.wd];
      at += static_cast<ssize_t>(sizeof event + event.len);
    }
  }
}

}  // namespace pc

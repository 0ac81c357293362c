/*
 * Runs a program on a pseudo-terminal and keeps a libvterm screen of what it writes, so that tests
 * can type at it and read the screen back. Bytes travel from Pump through Feed, which handles the
 * title stack itself, and FeedEmulator into libvterm; libvterm's answers come back through Reply
 * and Send to the program. The screen changes only while Pump or Display runs, so the waiting
 * methods alternate short pumps with a look at their condition. Start comes before sending to or
 * waiting on a program, while Display also works without one.
 */
#include "e2e/pty_terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <stdexcept>
#include <string_view>

namespace e2e {
namespace {

// Encodes one code point by its range, the lead byte taking the top bits and each later byte six
// more. For example, 0x2588 falls in the three-byte range and gives E2 96 88.
std::string Utf8(std::uint32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// libvterm calls this when a terminal property is set; `user` is the properties_ of the terminal
// concerned, as registered in the constructor.
int SettingProperty(VTermProp property, VTermValue* value, void* user) {
  auto& properties = *static_cast<TerminalProperties*>(user);
  switch (property) {
    case VTERM_PROP_ALTSCREEN:
      properties.altScreen.on = value->boolean != 0;
      // Counted at each report of "on", without a look at the earlier value, so entering again
      // while already there counts too.
      if (properties.altScreen.on) ++properties.altScreen.entries;
      break;
    case VTERM_PROP_CURSORVISIBLE:
      properties.cursorVisible = value->boolean != 0;
      break;
    case VTERM_PROP_MOUSE:
      properties.mouse = value->number;
      break;
    case VTERM_PROP_TITLE:
      properties.title = value->string;
      break;
    default:
      break;
  }
  return 1;
}

constexpr std::string_view kSaveTitle = "\x1b[22;0t";
constexpr std::string_view kRestoreTitle = "\x1b[23;0t";

int ColourIndex(const VTermColor& colour, bool foreground) {
  // Asked first, because libvterm marks a default colour with a flag beside its indexed or RGB
  // type; the index test alone could take it for a palette colour.
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return -1;
  }
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return -2;  // an RGB colour
}

}  // namespace

PtyTerminal::PtyTerminal(int rows, int columns) : rows_(rows), columns_(columns) {
  vterm_ = vterm_new(rows, columns);
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, &PtyTerminal::Reply, this);
  screen_ = vterm_obtain_screen(vterm_);
  vterm_screen_enable_altscreen(screen_, 1);
  // libvterm keeps the pointer to this table, so it must outlive the terminal. All terminals share
  // it, and `&properties_` tells them apart.
  static VTermScreenCallbacks callbacks{};
  callbacks.settermprop = &SettingProperty;
  vterm_screen_set_callbacks(screen_, &callbacks, &properties_);
  vterm_screen_reset(screen_, 1);
}

PtyTerminal::~PtyTerminal() {
  // Once status_ is set the program has been reaped and its id may belong to another process, so
  // it must not be signalled.
  if (pid_ > 0 && !status_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
  vterm_free(vterm_);
}

namespace {

// faketime names its shared objects by its own process id and refuses to start where one of
// that name exists; a faketime that a test killed leaves them behind for a later process
// that is given the same id. Those of processes that have gone are removed.
void RemoveStaleFaketimeObjects() {
  std::error_code error;
  // With the error code, a missing directory gives an empty loop instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", error)) {
    std::string name = entry.path().filename().string();
    // Index of the last character that is not a digit; the id follows it. "faketime_shm_123" gives
    // 12, so the id is read from position 13. A name with no digits at its end is skipped.
    std::size_t digits = name.find_last_not_of("0123456789");
    bool faketime = name.starts_with("sem.faketime_sem_") || name.starts_with("faketime_shm_");
    if (!faketime || digits == std::string::npos || digits + 1 == name.size()) continue;
    pid_t owner = std::stoi(name.substr(digits + 1));
    // Signal 0 only asks whether the process exists. A process of another user fails with EPERM
    // instead of ESRCH, so its objects stay.
    if (::kill(owner, 0) != 0 && errno == ESRCH) std::filesystem::remove(entry.path(), error);
  }
}

}  // namespace

void PtyTerminal::Start(const std::vector<std::string>& argv,
                        const std::vector<std::string>& environment) {
  if (!argv.empty() && argv.front().ends_with("/faketime")) RemoveStaleFaketimeObjects();
  winsize size{static_cast<unsigned short>(rows_), static_cast<unsigned short>(columns_), 0, 0};
  pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("LANG", "C.UTF-8", 1);
    ::unsetenv("LC_ALL");
    // putenv keeps the pointer it is given, hence the copy; in glibc a bare NAME removes the
    // variable. This runs after the defaults above, so a test can override or unset TERM.
    for (const std::string& entry : environment) ::putenv(::strdup(entry.c_str()));
    // execv wants a null-terminated array and does not search PATH, so argv[0] must be a path.
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
}

// Goes on after a partial write and gives up quietly on an error. With master_ at -1, before Start
// or after Hangup, nothing is sent.
void PtyTerminal::Send(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
}

void PtyTerminal::Reply(const char* bytes, std::size_t length, void* self) {
  auto* terminal = static_cast<PtyTerminal*>(self);
  std::string reply(bytes, length);
  // A cursor position report has the form ESC [ row ; column R.
  if (reply.starts_with("\x1b[") && reply.ends_with('R')) ++terminal->cursorReports_;
  terminal->Send(reply);
}

// Cuts the title save and restore sequences out of the stream and acts on them here. They may be
// split over calls, so a possible beginning at the end is held back and put before the next bytes.
void PtyTerminal::Feed(const char* bytes, std::size_t length) {
  std::string text = heldBack_ + std::string(bytes, length);
  heldBack_.clear();
  std::string_view rest = text;
  for (;;) {
    std::size_t save = rest.find(kSaveTitle);
    std::size_t restore = rest.find(kRestoreTitle);
    // npos is the largest value, so the minimum is the earlier match, or npos when there is
    // neither.
    std::size_t at = std::min(save, restore);
    if (at == std::string_view::npos) break;
    // What precedes the sequence goes in first, so that a title set just before a save is the one
    // saved.
    FeedEmulator(rest.data(), at);
    if (at == save) {
      properties_.savedTitles.push_back(properties_.title);
    } else if (!properties_.savedTitles.empty()) {
      properties_.title = properties_.savedTitles.back();
      properties_.savedTitles.pop_back();
    }
    rest.remove_prefix(at + kSaveTitle.size());
  }
  static_assert(kSaveTitle.size() == kRestoreTitle.size());
  // Tries the longest tail first, at most six of the seven bytes. Text ending in ESC [ 2 holds
  // back those three bytes, as both sequences begin so.
  for (std::size_t kept = std::min(rest.size(), kSaveTitle.size() - 1); kept > 0; --kept) {
    std::string_view tail = rest.substr(rest.size() - kept);
    if (kSaveTitle.starts_with(tail) || kRestoreTitle.starts_with(tail)) {
      heldBack_ = tail;
      rest.remove_suffix(kept);
      break;
    }
  }
  FeedEmulator(rest.data(), rest.size());
}

void PtyTerminal::Display(const std::string& bytes) {
  Feed(bytes.data(), bytes.size());
}

void PtyTerminal::FeedEmulator(const char* bytes, std::size_t length) {
  filter_.Filter(std::string_view(bytes, length), [this](std::string_view piece) {
    vterm_input_write(vterm_, piece.data(), piece.size());
  });
}

// Lasts the whole duration even when data comes early. After Hangup poll ignores the negative
// descriptor and merely waits.
void PtyTerminal::Pump(std::chrono::milliseconds duration) {
  auto end = std::chrono::steady_clock::now() + duration;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    pollfd fd{master_, POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    ssize_t n = ::read(master_, buffer, sizeof buffer);
    // poll reports a closed terminal at once each time, so without the pause this loop would spin
    // until the end.
    if (n <= 0) {  // the program closed the terminal; nothing more will come
      ::usleep(10000);
      if (std::chrono::steady_clock::now() >= end) return;
      continue;
    }
    received_.append(buffer, static_cast<std::size_t>(n));
    Feed(buffer, static_cast<std::size_t>(n));
    if (honoursSizeRequests_) TakeSizeRequests();
  }
}

// The condition is checked before the clock, so it is tried at least once, and once more after the
// last pump.
bool PtyTerminal::WaitFor(const std::function<bool()>& condition,
                          std::chrono::milliseconds timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    Pump(20ms);
  }
  return true;
}

// Rows are joined by newlines, so text that wraps from one row to the next is not found.
bool PtyTerminal::WaitForText(const std::string& text, std::chrono::milliseconds timeout) {
  return WaitFor([&] { return Screen().find(text) != std::string::npos; }, timeout);
}

std::optional<int> PtyTerminal::WaitForExit(std::chrono::milliseconds timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  // The status is kept once collected, since a process can be reaped only once; later calls return
  // it again.
  while (!status_) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      // A program ended by SIGKILL (9) gives 137.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      Pump(50ms);  // what it wrote last
      break;
    }
    if (std::chrono::steady_clock::now() >= end) return std::nullopt;
    Pump(20ms);
  }
  return status_;
}

// Emulator, row and column counts and kernel size change together; the ioctl makes the kernel send
// SIGWINCH to the foreground program.
void PtyTerminal::Resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(vterm_, rows, columns);
  winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
  ::ioctl(master_, TIOCSWINSZ, &size);
}

void PtyTerminal::TakeSizeRequests() {
  static const std::regex request("\x1b\\[8;([0-9]+);([0-9]+)t");
  std::smatch found;
  std::string rest = received_.substr(sizeRequestsRead_);
  while (std::regex_search(rest, found, request)) {
    Resize(std::stoi(found[1].str()), std::stoi(found[2].str()));
    // The position counts from the start of `rest`, which begins at sizeRequestsRead_. With 100
    // read and a ten-byte request at 20, the new value is 130. `found` points into `rest`, so this
    // must precede its reassignment.
    sizeRequestsRead_ += static_cast<std::size_t>(found.position(0) + found.length(0));
    rest = received_.substr(sizeRequestsRead_);
  }
  // Only the start of a request split over reads is left to look through again.
  sizeRequestsRead_ =
      std::max(sizeRequestsRead_, received_.size() - std::min<std::size_t>(received_.size(), 16));
}

void PtyTerminal::Hangup() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

ScreenCell PtyTerminal::Cell(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  ScreenCell result;
  // A cell may hold a base character with combining ones; a zero ends the list unless the array is
  // full.
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
    result.text += Utf8(cell.chars[i]);
  }
  if (result.text.empty()) result.text = " ";
  result.foreground = ColourIndex(cell.fg, true);
  result.background = ColourIndex(cell.bg, false);
  result.bold = cell.attrs.bold != 0;
  result.blink = cell.attrs.blink != 0;
  result.reverse = cell.attrs.reverse != 0;
  return result;
}

// For colour 7, a blank needs only background 7 and a block only foreground 7, while another glyph
// needs both, or its shape would show. Default and RGB colours are negative and match no palette
// index.
bool ShowsFullBlock(const ScreenCell& cell, int colour) {
  if (cell.blink || cell.reverse) return false;
  if (cell.text == "\u2588") return cell.foreground == colour && !cell.bold;
  if (cell.text == " ") return cell.background == colour;
  return cell.foreground == colour && cell.background == colour && !cell.bold;
}

std::string PtyTerminal::Row(int row) const {
  std::string text;
  for (int column = 1; column <= columns_; ++column) text += Cell(row, column).text;
  return text;
}

std::string PtyTerminal::Screen() const {
  std::string text;
  for (int row = 1; row <= rows_; ++row) text += Row(row) + "\n";
  return text;
}

// libvterm counts from 0, the tests from 1.
int PtyTerminal::CursorRow() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.row + 1;
}

int PtyTerminal::CursorColumn() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.col + 1;
}

std::string Binary(const std::string& name) {
  const char* installed = std::getenv("DARO_TEST_BIN_DIR");
  // An empty variable counts as unset.
  return std::string(installed != nullptr && *installed != '\0' ? installed : DARO_BIN_DIR) + "/" +
         name;
}

::testing::AssertionResult MakeDefaultHome(const TemporaryHome& home) {
  PtyTerminal init;
  init.Start({Binary("kipa"), "init", "--default", home.path(), "--code", "ABCDE"}, {});
  // A timeout gives no value, which is unequal to 0 and so counts as a failure.
  if (init.WaitForExit() == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "kipa init --default failed:\n" << init.Screen();
}

}  // namespace e2e

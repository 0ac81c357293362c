#include "daro/key_viewer.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/word_wrap.hpp"
#include "base/write_all.hpp"
#include "hardware/key_names.hpp"
#include "terminal/key_decoder.hpp"

namespace daro {

namespace {

constexpr pc::KeyPress kCtrlD{4, 32};
constexpr std::size_t kBytesColumn = 22;

constexpr std::string_view kHeading =
    "Key viewer: each key shows the bytes the terminal sent and the PC key they give.\r\n"
    "The screens call Shift+F1..F10 F11..F20, Ctrl+F1..F10 F21..F30, Alt+F1..F10 F31..F40.\r\n"
    "Press Ctrl+D to leave.\r\n\r\n";

void WriteToTerminal(int fd, std::string_view text) {
  (void)pc::WriteAll(fd, text);  // a terminal that is gone takes nothing; the reading side notices
}

// "ESC [ 1 ; 2 P": control bytes by name, others as themselves or in hexadecimal.
std::string ShowBytes(std::string_view bytes) {
  std::string shown;
  for (char c : bytes) {
    auto b = static_cast<std::uint8_t>(c);
    if (!shown.empty()) shown += ' ';
    if (b == 0x1B) {
      shown += "ESC";
    } else if (b == ' ') {
      shown += "SP";
    } else if (b == 0x7F) {
      shown += "DEL";
    } else if (b < 0x20) {
      shown += '^';
      shown += static_cast<char>(b + '@');
    } else if (b >= 0x80) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", b);
      shown += hex;
    } else {
      shown += c;
    }
  }
  if (shown.size() < kBytesColumn) shown.resize(kBytesColumn, ' ');
  return shown;
}

std::string ShowKey(pc::KeyPress key) {
  char codes[48];
  std::snprintf(codes, sizeof codes, "character %-3d   scan %-3d   ", key.character, key.scan);
  return codes + KeyName(key).value_or("?");
}

// Prints what the decoder made of the bytes that came since the last line.
class Report {
 public:
  explicit Report(int fd) : fd_(fd) {}
  void Byte(std::uint8_t b) { bytes_.push_back(static_cast<char>(b)); }

  // Shows `keys`, made from the bytes taken so far but the `stillHeld` last ones. Returns
  // whether Ctrl+D was among them.
  bool Show(const std::vector<pc::KeyPress>& keys, std::size_t stillHeld) {
    std::size_t used = bytes_.size() - std::min(stillHeld, bytes_.size());
    if (used == 0 && keys.empty()) return false;
    std::string bytes = ShowBytes(std::string_view(bytes_).substr(0, used));
    bool ctrlD = false;
    if (keys.empty()) WriteToTerminal(fd_, bytes + "  ->  not a key, ignored\r\n");
    for (pc::KeyPress key : keys) {
      WriteToTerminal(fd_, bytes + "  ->  " + ShowKey(key) + "\r\n");
      bytes.assign(kBytesColumn, ' ');  // further keys from the same bytes
      ctrlD = ctrlD || key == kCtrlD;
    }
    bytes_.erase(0, used);
    return ctrlD;
  }

 private:
  int fd_;
  std::string bytes_;
};

pc::KeyDecoder::Duration Now() {
  return std::chrono::steady_clock::now().time_since_epoch();
}

}  // namespace

int RunKeyViewer(int ttyFdIn, int ttyFdOut) {
  WriteToTerminal(ttyFdOut, pc::kKeypadApplicationMode);
  WriteToTerminal(ttyFdOut, pc::WrapAtWords(kHeading, pc::kScreenColumns, "\r\n"));
  pc::KeyDecoder decoder;
  Report report(ttyFdOut);
  for (bool done = false; !done;) {
    int wait = -1;
    if (auto deadline = decoder.Deadline()) {
      auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Now()).count();
      wait = static_cast<int>(std::max<decltype(left)>(left, 0));
    }
    pollfd input{ttyFdIn, POLLIN, 0};
    int ready = ::poll(&input, 1, wait);
    if (ready < 0 && errno != EINTR) break;
    if (ready > 0) {
      std::uint8_t buffer[256];
      ssize_t length = ::read(ttyFdIn, buffer, sizeof buffer);
      if (length < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (length <= 0) {  // the terminal went away: what it sent last is complete
        if (auto deadline = decoder.Deadline()) report.Show(decoder.Expire(*deadline), 0);
        break;
      }
      for (ssize_t i = 0; i < length && !done; ++i) {
        report.Byte(buffer[i]);
        auto keys = decoder.Feed(buffer[i], Now());
        done = report.Show(keys, decoder.PendingBytes());
      }
    }
    if (!done) {
      auto keys = decoder.Expire(Now());
      done = report.Show(keys, decoder.PendingBytes());
    }
  }
  WriteToTerminal(ttyFdOut, pc::kKeypadNumericMode);
  return 0;
}

}  // namespace daro

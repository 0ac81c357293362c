// How fast the DOS screen follows a job's output: feeds 10 MB of typical output (lines of text,
// some of them coloured) to the emulator of page 0 in blocks of 4 KB, as a pseudo-terminal
// hands them over, and prints the throughput.
//
// usage: build/release/dos_screen_throughput [MEGABYTES]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "hardware/video_memory.hpp"
#include "terminal/dos_screen_emulator.hpp"

namespace {

constexpr std::size_t kBlock = 4096;

std::string TypicalOutput(std::size_t size) {
  std::string text;
  text.reserve(size + 200);
  for (int line = 0; text.size() < size; ++line) {
    text += "2024-05-01 08:15:" + std::to_string(line % 60) + "  copied C:\\DATA\\FILE" +
            std::to_string(line) + ".DAT  ";
    text += line % 4 == 0 ? "\x1b[1;31mFAILED\x1b[0m" : "\x1b[32mok\x1b[0m";
    text += "  12,345 bytes\r\n";
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  double megabytes = argc > 1 ? std::atof(argv[1]) : 10;
  std::string output = TypicalOutput(static_cast<std::size_t>(megabytes * 1e6));
  std::vector<std::uint8_t> storage(pc::VideoMemory::kFileSize);
  pc::VideoMemory video(storage);
  video.ColdStart();
  pc::DosScreenEmulator screen(video);

  auto start = std::chrono::steady_clock::now();
  for (std::size_t at = 0; at < output.size(); at += kBlock) {
    screen.Feed(std::string_view(output).substr(at, kBlock));
  }
  std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  std::printf("%.1f MB in %.3f s: %.1f MB/s\n", output.size() / 1e6, seconds.count(),
              output.size() / 1e6 / seconds.count());
}

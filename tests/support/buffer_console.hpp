#pragma once
// A console for tests: what is written collects in `output`; lines and keys come from scripts.

#include <deque>
#include <optional>
#include <string>

#include "command/console.hpp"

namespace testing_machine {

class BufferConsole final : public command::Console {
 public:
  void Write(std::string_view text) override { output.append(text); }
  void ClearScreen() override { output.append("<CLS>"); }
  std::optional<std::string> ReadLine() override {
    if (lines.empty()) return std::nullopt;
    std::string line = lines.front();
    lines.pop_front();
    return line;
  }
  std::optional<char> ReadKey() override {
    if (keys.empty()) return std::nullopt;
    char key = keys.front();
    keys.erase(0, 1);
    return key;
  }

  std::string output;
  std::deque<std::string> lines;  // what ReadLine gives, in order
  std::string keys;               // what ReadKey gives, in order
};

}  // namespace testing_machine

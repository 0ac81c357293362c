#pragma once
// A terminal program that nobody here wrote, running a command in a window of 80 x 25 without
// any terminal of the test's own: it is driven and read back by its own commands.

#include <memory>
#include <string>
#include <vector>

#include "support/temporary_directory.hpp"
#include "terminals/shown_screen.hpp"

namespace terminals {

// Runs `argv` (stdin from /dev/null) and returns what it wrote to stdout; throws when it fails.
std::string RunProgram(const std::vector<std::string>& argv);

class RealTerminal {
 public:
  virtual ~RealTerminal() = default;
  // Starts `argv` in the terminal's window, where each entry NAME=value of `environment` is set
  // and each bare NAME removed.
  virtual void Start(const std::vector<std::string>& argv,
                     const std::vector<std::string>& environment) = 0;
  virtual void Send(const std::string& bytes) = 0;
  virtual ShownScreen Capture() = 0;
  // Whether Capture() gives the colours and attributes, not only the glyphs.
  virtual bool CapturesColours() const = 0;
  virtual bool CutsGlyphsToLowByte() const { return false; }
};

// tmux: the window is a pane of a detached session; capture-pane -e reads it back.
class TmuxTerminal : public RealTerminal {
 public:
  ~TmuxTerminal() override;
  void Start(const std::vector<std::string>& argv,
             const std::vector<std::string>& environment) override;
  void Send(const std::string& bytes) override;
  ShownScreen Capture() override;
  bool CapturesColours() const override { return true; }

 private:
  std::vector<std::string> Command(std::vector<std::string> arguments) const;
  testing_machine::TemporaryDirectory directory_;
  bool started_ = false;
};

// GNU screen, run in a tmux pane of 80 x 25 as its display (detached, it would keep a window of
// 80 x 24). Read back either by its own hardcopy, which holds the glyphs alone, each cut to the
// low byte of its code point (▒ U+2592 as 0x92), or through the pane, as screen draws its window
// there (glyphs and colours).
class ScreenTerminal : public RealTerminal {
 public:
  enum class Reading { kHardcopy, kDisplay };
  explicit ScreenTerminal(Reading reading) : reading_(reading) {}
  ~ScreenTerminal() override;
  void Start(const std::vector<std::string>& argv,
             const std::vector<std::string>& environment) override;
  void Send(const std::string& bytes) override { display_.Send(bytes); }
  ShownScreen Capture() override;
  bool CapturesColours() const override { return reading_ == Reading::kDisplay; }
  bool CutsGlyphsToLowByte() const override { return reading_ == Reading::kHardcopy; }

 private:
  std::vector<std::string> Command(std::vector<std::string> arguments) const;
  Reading reading_;
  testing_machine::TemporaryDirectory directory_;
  TmuxTerminal display_;
  int hardcopies_ = 0;
};

// xterm on a virtual X display (Xvfb). Keys are typed on its window (xdotool), as on a
// keyboard; the screen is read back by xterm's own print-out (media copy, CSI i, with the
// colours), sent to its terminal device.
class XtermTerminal : public RealTerminal {
 public:
  ~XtermTerminal() override;
  void Start(const std::vector<std::string>& argv,
             const std::vector<std::string>& environment) override;
  void Send(const std::string& bytes) override;
  ShownScreen Capture() override;
  bool CapturesColours() const override { return true; }

 private:
  void Xdotool(std::vector<std::string> arguments);
  testing_machine::TemporaryDirectory directory_;
  pid_t server_ = -1;
  pid_t xterm_ = -1;
  std::string display_;
  std::string device_;  // the terminal device of xterm's window
};

}  // namespace terminals

#pragma once
// The shell's state for one run: one instance, shared by every screen.

#include <cstdint>
#include <string>

#include "state/job_entry.hpp"
#include "state/spec_parts.hpp"

namespace state {

// What page 1 holds, and what the main menu is to do next.
struct ScreenFlags {
  bool frameOnPage1 = false;
  bool menuListOnPage1 = false;
  bool menuFileOpen = false;     // the current menu's file is open
  bool enterMenuEditor = false;  // the main menu hands over to the menu editor
  // Another menu has become the current one: the main menu opens and lists it.
  void ForgetMenu() {
    menuListOnPage1 = false;
    menuFileOpen = false;
  }
  bool operator==(const ScreenFlags&) const = default;
};

// What becomes of a job the main menu submits.
enum class QueueMode {
  kExecute,  // it runs at once
  kQueue,    // it waits in the job queue
};

// Whose fixed parts (frame, headings) video page 2 holds: the message queue screen and the job
// queue screen share it, and each draws its own only when the other has been there.
enum class Page2Frame {
  kNeither,  // as start-up leaves it
  kMessageQueue,
  kJobQueue,
};

// The settings of one field input.
struct FieldSettings {
  int row = 1;
  int column = 1;
  int length = 0;
  std::uint16_t options = 0x4000;
  int colour = 7;       // text colour after the field has ended (16 and more: blinking)
  int background = 0;   // background while editing and after
  int editColour = 15;  // text colour while editing
  int noticeLimit = 0;  // seconds, 0 = none
  int idleLimit = 0;    // seconds, 0 = none
};

// The prompt and message lines, and the page drawn on, as they stood before a system message.
struct SavedLines {
  std::string promptText;
  std::string messageText;
  int activePage = 0;
};

// What a field input ended with.
struct FieldResults {
  int keyCode = 0;   // 0 Enter, 1 notice limit, 2 idle limit or Ctrl+Break, 9 Tab, 15 Shift+Tab,
                     // otherwise the extended scan code of the key
  std::string text;  // at most the field's length
  int value = 0;     // the text as a number below 32768 when it is digits only, else 0
};

// The texts and positions the screen frame draws.
struct FrameTexts {
  std::string headerTitle;
  std::string promptText;
  std::string messageText;
  int consoleRow = 1;  // on page 0, the row after which the next console line goes
  int firstClearRow = 1;
  int lastClearRow = 25;
};

struct ShellState {
  // Settings and run fields, filled by start-up.
  int signedOnUser = 0;
  int userLevel = 0;
  int foreColour = 7;
  int backColour = 0;
  int borderColour = 0;
  int highlightColour = 15;
  std::uint16_t inputOptions = 0;
  int idleMinutes = 0;
  int colourBurst = 1;
  int defaultDrive = 3;
  std::string defaultDriveText = "C:";
  int shellDrive = 0;
  std::string shellDriveText;
  std::string shellPath;
  std::string shellVolume;
  ScreenFlags screenFlags;
  int activePage = 0;
  int visiblePage = 0;
  // The attribute of an entry number in the menu list: backColour on foreColour.
  std::uint8_t entryNumberAttribute = 0x70;

  FrameTexts frame;
  // The field settings as the prompt and message lines are drawn in them; every drawing of the
  // frame and every field input leaves them at their defaults.
  FieldSettings field;
  int messageNumber = 0;   // what the main menu hands the menu editor: the result of its open
  SpecParts menuOpenSpec;  // and the check of that menu, whose file the editor creates if missing
  SavedLines savedLines;

  QueueMode queueMode = QueueMode::kExecute;
  JobQueue jobQueue;
  int jobCount = 0;
  Page2Frame page2Frame = Page2Frame::kNeither;
  // The job queue screen's listing: the job on its first row (1 or 19), and the one after the
  // last job it listed.
  int firstListed = 1;
  int nextUnlisted = 1;
  // The current output colour, as the last drawing operation left it.
  int outputColour = 7;
  int outputBackground = 0;
};

// Texts fixed at start-up and shared by several screens.
struct FixedTexts {
  std::string menuKeyLabel;   // "  F9 Menu"
  std::string endKeyLabel;    // "  F10 End"
  std::string confirmSuffix;  // " - Are you sure ?"
  std::string separatorLine;  // a blank and 78 single rules
};

}  // namespace state

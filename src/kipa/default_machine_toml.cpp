/*
 * Builds the text of the machine.toml that a new default machine home starts with. The text is
 * fixed but for one value, the first user's sign-on code: DefaultMachineToml sets it, quoted for
 * TOML, between a head that ends just inside the user's table and a tail that goes on in the same
 * table. CreateDefaultHome writes the result once the drives and menus are in place, so the paths
 * named in the text have to agree with the folders made there.
 */
#include "kipa/default_machine_toml.hpp"

namespace kipa {
namespace {

// A TOML basic string; a code may hold any printable character, '"' and '\' among them.
std::string Quoted(std::string_view text) {
  // The result carries its own surrounding quotes, so the caller adds none.
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// A raw string, so backslashes and quotes stand as they will in the file, but a closing
// parenthesis directly followed by a double quote would end it; keep that pair out of the text.
// The last line must remain the [[users]] header, because the code line is appended right behind
// it. The drive paths are relative to the home and name the folders CreateDefaultHome makes under
// drives; the menu specifications point into its MENUS folder on C:. A change on one side needs
// the same change on the other.
constexpr std::string_view kHead = R"(# machine.toml: the emulated PC of this DARO machine home.
#
# This file holds the users' sign-on codes in the clear: keep it readable by you alone
# (chmod 600). After a change run 'kipa init' (with DARO_HOME set to this directory) to load
# it into the machine; that is a cold start: everybody is signed off, the message list is
# emptied and the screens are cleared.
# Texts that DARO shows or hands to DOS (titles, labels, file specifications, the
# environment) are printable ASCII.

# The command that runs BASIC programs.
basic = "bwbasic"
# The command that prints what DOS sends to PRN and LPT1..LPT3, given the text on its input
# (run as it stands, not through a shell). Without one, writing to them is a write fault.
# printer = "lp"
# Where tunes and beeps go: "alsa" (the sound card), "none", or "wav:FILE" (a WAV file).
sound = "alsa"
# A job that ends with an ERRORLEVEL other than 0, or is ended by a signal, says so on the
# DOS screen and waits for a key before the next job; false goes on at once, as DOS does.
# Every job's output and status stay in the job log: 'kipa log', 'kipa log N'.
pause_after_failed_job = true

# Colours are 0..15: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown,
# 7 light grey, 8..15 their bright forms. A key left out keeps the value shown here.
[settings]
foreground = 7          # normal text and the frame
background = 1          # behind normal text
border = 1              # the border around the screen
highlight = 14          # message line, text being edited, due messages
input_options = 0       # bits OR-ed into the options of every input field, 0..65535
idle_minutes = 0        # sign off after this many minutes without a key, 0..255; 0 = never
# The sign-off screen's large clock: characters are code page 437 codes, 0..255.
clock_lit_char = 219    # a lit cell of the large digits
clock_lit_colour = 14
clock_unlit_char = 176  # an unlit cell, and the screen's fill; 0 or 32 = no fill
clock_unlit_colour = 1
clock_form = 24         # 12 or 24 hour clock
clock_seconds = true    # false: hours and minutes only
chime = false           # play the hourly chime
strike_hour = false     # strike the hour
alarm = false           # the message alarm switch starts on
colour = true           # colour display; false: black and white

# The menu DARO shows first, and the home menu that Shift+F9 and a change of user return to
# (left out: the same as the first menu). title: at most 30 characters; volume: label of the
# diskette the menu is on, at most 11 ("" = none); file: the menu's file specification, at
# most 128; level: 0..9.
[first_menu]
title = "DARO Main Menu"
volume = ""
file = 'C:\MENUS\MAIN.MNU'
level = 0

[home_menu]
title = "DARO Main Menu"
volume = ""
file = 'C:\MENUS\MAIN.MNU'
level = 0

# The drives A..H; a drive left out does not exist.
#   path        the host directory that is the drive's medium; relative paths are relative
#               to this file's directory. A missing directory is a drive that is not ready.
#   table_byte  the drive-table byte, 0..255: below 0xE0 the drive does not exist for DARO,
#               0xE0 exactly: no menus from it; bit 2 (0x04): the medium's volume label is
#               checked before a file on it is used. Left out: 0xE4 if removable, else 0xF0.
#   volume      the medium's volume label, at most 11 characters
#   removable   true: the medium can be changed with 'kipa mount'
#   size        what the medium holds: "360K", "720K", "1.2M", "1.44M", "2.88M" (a diskette of
#               that format: a 360K one has 362,496 bytes for files, in units of 1 KB), or a
#               number of KB from 1 to 2097152 (all of it for files, in units of 512 bytes, or
#               larger above 32 MB). DIR and DARO then count the space as DOS does: each file
#               in whole units, taken from the size. Left out: the host file system's space.
#               A diskette put in with 'kipa mount' has the drive's size, or its own --size.
[drives.A]
path = "drives/A"
table_byte = 0xE4
volume = "DAROA"
removable = true
# size = "1.44M"

[drives.B]
path = "drives/B"
table_byte = 0xE4
volume = "DAROB"
removable = true

[drives.C]
path = "drives/C"
table_byte = 0xF0
volume = "DARO"
removable = false

# The diskettes that can be put into drive A: or B: by name: 'KIPA MOUNT A: DAROA' (at the DOS
# prompt, in a menu entry, as a job), or the name typed when the loader asks "Insert ... in
# drive A:". A key is a diskette's name, which becomes its volume label (at most 11
# characters); its value is the diskette's host directory, relative to this file's directory
# unless absolute. Inside a session these are the only directories that can go into a drive,
# and the drives are all that the operators reach: name only directories they may read.
# Outside a session 'kipa mount A: DIR' takes any directory as well.
[media]
DAROA = "drives/A"
DAROB = "drives/B"

# The users, 1 to 24, numbered in the order given here.
#   code   exactly 5 printable characters, no blanks; upper and lower case differ, and the
#          sign-off screen starts with Caps Lock on
#   level  0..9; 0 = every right, and only level 0 edits menus
[[users]]
)";

constexpr std::string_view kTail = R"(level = 0

# The DOS environment of every program the command processor starts, in this order.
# COMSPEC: the command processor; JSPEC: the directory of JOBQ.BAT; DSPEC: the directory
# of DARO.EXE; MSPEC: the directory of the message utility TELO.EXE. A drive with volume
# checking also needs the label: COMVOL, JVOL, DVOL, MVOL.
[environment]
COMSPEC = 'C:\COMMAND.COM'
JSPEC = 'C:\QUEUE\'
DSPEC = 'C:\DARO\'
MSPEC = 'C:\UTIL\'
PATH = 'C:\;C:\UTIL'
)";

}  // namespace

// Does not check the code: CreateDefaultHome refuses a given one that is not valid before it gets
// here. The text returned contains the code in the clear, and the caller writes it to a file with
// mode 0600.
std::string DefaultMachineToml(std::string_view code) {
  // Head and tail are copied into strings because a string_view has no + with a string in the
  // older standards. The line break after the code is needed, as the tail starts directly with its
  // own key.
  return std::string(kHead) + "code = " + Quoted(code) + "\n" + std::string(kTail);
}

}  // namespace kipa

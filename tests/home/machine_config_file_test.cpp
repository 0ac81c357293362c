/*
 * Checks the loader that turns a TOML file into a MachineConfig, and the rule for sign-on codes.
 * The fixture writes a text to a temporary machine.toml, LoadMachineConfig reads it back, and the
 * tests compare either the resulting fields or the ConfigError message. Refusals are table-driven:
 * a marker inside the text shows which line the message has to name. Messages must help to find
 * the fault without repeating a sign-on code.
 */
#include "home/machine_config_file.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/temporary_directory.hpp"

namespace pc {
namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary directory, so that relative paths in the configuration can be
// compared with a known base.
class MachineConfigTest : public ::testing::Test {
 protected:
  // Replaces the file left by an earlier call, which lets a loop reuse one path. The stream is a
  // temporary that closes at the end of its statement, so the text is on disk before the path is
  // returned.
  fs::path Write(const std::string& text) {
    fs::path file = dir_ / "machine.toml";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return file;
  }

  testing_machine::TemporaryDirectory temporary_;
  // Must stay declared after temporary_, because members are initialised in declaration order and
  // this one reads the other.
  fs::path dir_ = temporary_.path();
};

TEST_F(MachineConfigTest, ReadsEveryKey) {
  fs::path file = Write(R"(
basic = "/usr/bin/bwbasic -q"
printer = "lp -d office"
sound = "wav:/tmp/out.wav"

[settings]
foreground = 15
background = 4
border = 2
highlight = 11
input_options = 0x1234
idle_minutes = 30
clock_lit_char = 178
clock_lit_colour = 12
clock_unlit_char = 32
clock_unlit_colour = 3
clock_form = 12
clock_seconds = false
chime = true
strike_hour = true
alarm = true
colour = false

[first_menu]
title = "Start"
volume = "PAYDISK"
file = 'A:\PAY.MNU'
level = 3

[home_menu]
title = "Home"
file = 'C:\MENUS\MAIN.MNU'

[drives.A]
path = "disks/pay"
table_byte = 0xE4
volume = "PAYDISK"
removable = true
size = "1.44M"

[drives.C]
path = "/srv/c"
size = 20480

[media]
PAYDISK = "disks/pay"
stock = "/srv/stock"

[[users]]
code = "S3cr!"
level = 0

[[users]]
code = "x\"y\\z"
level = 9

[environment]
ZED = "last letter, first line"
COMSPEC = 'C:\COMMAND.COM'
ALPHA = ""
)");
  MachineConfig config = LoadMachineConfig(file);
  // The home is the directory that holds the configuration file; relative paths below resolve
  // against it.
  EXPECT_EQ(config.home, dir_);
  EXPECT_EQ(config.basicInterpreter, "/usr/bin/bwbasic -q");
  EXPECT_EQ(config.sound, "wav:/tmp/out.wav");
  EXPECT_EQ(config.printer, "lp -d office");

  const ShellSettings& s = config.settings;
  // One comparison covers all the settings, so both lists must keep the same order. The
  // clock_seconds key is stored inverted: false in the file becomes 1 in clockNoSeconds.
  EXPECT_EQ(std::vector<int>({s.foreColour, s.backColour, s.borderColour, s.highlightColour,
                              s.inputOptions, s.idleMinutes, s.litChar, s.litColour, s.unlitChar,
                              s.unlitColour, s.clockForm, s.clockNoSeconds, s.chime, s.strikeHour,
                              s.alarm, s.colourSwitch}),
            std::vector<int>({15, 4, 2, 11, 0x1234, 30, 178, 12, 32, 3, 12, 1, 1, 1, 1, 0}));

  EXPECT_EQ(config.firstMenu.title, "Start");
  EXPECT_EQ(config.firstMenu.volumeId, "PAYDISK");
  EXPECT_EQ(config.firstMenu.fileSpec, "A:\\PAY.MNU");
  EXPECT_EQ(config.firstMenu.securityLevel, 3);
  EXPECT_EQ(config.homeMenu.title, "Home");
  EXPECT_EQ(config.homeMenu.volumeId, "");
  EXPECT_EQ(config.homeMenu.securityLevel, 0);

  // Drives are indexed from 0 for A, and an entry may be empty. The ASSERT ends the test before
  // the lines below dereference it.
  ASSERT_TRUE(config.drives[0]);
  EXPECT_EQ(config.drives[0]->tableByte, 0xE4);
  EXPECT_EQ(config.drives[0]->volumeLabel, "PAYDISK");
  EXPECT_TRUE(config.drives[0]->removable);
  // "1.44M" counts as 1440 KB, the diskette's usual size, not 1.44 * 1024 = 1474.56.
  EXPECT_EQ(config.drives[0]->capacityKb, 1440u);
  // DriveDirectory counts drives from 1, so 1 is A here while the same drive is drives[0] above.
  // The relative path is joined to the file's directory; the absolute one of drive C stays as
  // written.
  EXPECT_EQ(config.DriveDirectory(1), dir_ / "disks/pay");
  // Drive B has no table in the file, so its entry stays empty instead of receiving defaults.
  EXPECT_FALSE(config.drives[1]);
  ASSERT_TRUE(config.drives[2]);
  EXPECT_EQ(config.drives[2]->tableByte, 0xF0);  // a fixed disk unless told otherwise
  EXPECT_FALSE(config.drives[2]->removable);
  EXPECT_EQ(config.drives[2]->capacityKb, 20480u);
  EXPECT_EQ(config.DriveDirectory(3), "/srv/c");

  EXPECT_EQ(config.media.size(), 2u);
  ASSERT_TRUE(config.FindMedium("paydisk"));  // names are volume labels, in any case
  EXPECT_EQ(config.FindMedium("paydisk")->name, "PAYDISK");
  EXPECT_EQ(config.FindMedium("paydisk")->hostDirectory, dir_ / "disks/pay");
  ASSERT_TRUE(config.FindMedium("STOCK"));
  EXPECT_EQ(config.FindMedium("STOCK")->hostDirectory, "/srv/stock");
  // The lookup goes by the whole name: neither a medium's directory nor the beginning of its name
  // finds it.
  EXPECT_FALSE(config.FindMedium("/srv/stock"));
  EXPECT_FALSE(config.FindMedium("PAY"));

  ASSERT_EQ(config.users.size(), 2u);
  EXPECT_EQ(config.users[0].code, "S3cr!");
  EXPECT_EQ(config.users[0].level, 0);
  EXPECT_EQ(config.users[1].code, "x\"y\\z");
  EXPECT_EQ(config.users[1].level, 9);

  using Pair = std::pair<std::string, std::string>;
  // Variables keep the order of the file, which is deliberately not alphabetical here, and an
  // empty value is kept as an entry.
  EXPECT_EQ(config.environment, (std::vector<Pair>{{"ZED", "last letter, first line"},
                                                   {"COMSPEC", "C:\\COMMAND.COM"},
                                                   {"ALPHA", ""}}));
}

TEST_F(MachineConfigTest, LeftOutKeysTakeTheirDefaults) {
  MachineConfig config = LoadMachineConfig(Write(R"(
[first_menu]
file = 'C:\MENUS\MAIN.MNU'
[drives.B]
path = "b"
removable = true
[[users]]
code = "ABCDE"
level = 1
)"));
  EXPECT_EQ(config.basicInterpreter, "bwbasic");
  EXPECT_EQ(config.sound, "alsa");
  EXPECT_EQ(config.printer, "");  // no printer
  // Compared with a default-constructed ShellSettings rather than a number, so the test still
  // holds if the default colour changes.
  EXPECT_EQ(config.settings.foreColour, ShellSettings{}.foreColour);
  EXPECT_EQ(config.homeMenu.fileSpec, "C:\\MENUS\\MAIN.MNU");  // home = first menu
  EXPECT_EQ(config.drives[1]->tableByte, 0xE4);                // removable: volume checked
  EXPECT_EQ(config.drives[1]->capacityKb, 0u);                 // as large as the host's free space
  EXPECT_TRUE(config.environment.empty());
  EXPECT_TRUE(config.media.empty());
}

// A minimal good file; each case below adds to it. The line marked "#<" is where the fault is.
constexpr const char* kBase = R"([first_menu]
file = 'C:\MENUS\MAIN.MNU'
[drives.C]
path = "c"
[[users]]
code = "S3cr!"
level = 0
)";

// One faulty configuration, assembled as prefix + kBase + suffix, with the message it must
// produce.
struct BadCase {
  // TOML assigns a key to the table header above it, so top-level keys have to stand before the
  // first header of the base.
  const char* prefix;   // before the base: top-level keys
  const char* suffix;   // after the base: more tables
  const char* message;  // what follows "file:line: "
};

// Most numbers and lengths lie just past a limit, such as 16 for 0..15 or 12 characters where 11
// fit. A missing key has no line of its own, so the marker then stands on the table's header.
// Users are counted from 1 and the base already holds users[1], so an added one is users[2].
const BadCase kBadCases[] = {
    {"", "[settings]\nforeground = 16 #<\n", "settings.foreground: must be 0..15"},
    {"", "[settings]\nbackground = -1 #<\n", "settings.background: must be 0..15"},
    {"", "[settings]\nhighlight = 1.5 #<\n", "settings.highlight: must be an integer 0..15"},
    {"", "[settings]\ninput_options = 65536 #<\n", "settings.input_options: must be 0..65535"},
    {"", "[settings]\nidle_minutes = 256 #<\n", "settings.idle_minutes: must be 0..255"},
    {"", "[settings]\nclock_unlit_colour = 16 #<\n", "settings.clock_unlit_colour: must be 0..15"},
    {"", "[settings]\nclock_form = 13 #<\n", "settings.clock_form: must be 12 or 24"},
    {"", "[settings]\ncolour = 1 #<\n", "settings.colour: must be true or false"},
    {"", "[settings]\nshade = 1 #<\n", "settings.shade: unknown key"},
    {"", "[first_menu2] #<\n", "first_menu2: unknown key"},
    {"colours = 3 #<\n", "", "colours: unknown key"},
    {"basic = \"\" #<\n", "", "basic: must not be empty"},
    {"printer = \"  \" #<\n", "", "printer: must not be empty"},
    {"sound = \"beep\" #<\n", "", "sound: must be \"alsa\", \"none\" or \"wav:FILE\""},
    {"", "[home_menu]\nfile = 'C:\\MENUS\\MAIN.MNU'\nlevel = 10 #<\n",
     "home_menu.level: must be 0..9"},
    {"", "[home_menu] #<\ntitle = \"Home\"\n", "home_menu.file: missing"},
    {"", "[home_menu]\nfile = 'C:\\MAIN.MNU'\ntitle = \"1234567890123456789012345678901\" #<\n",
     "home_menu.title: must be at most 30 characters"},
    {"", "[home_menu]\nfile = 'C:\\MAIN.MNU'\nvolume = \"VOL\\u00e9\" #<\n",
     "home_menu.volume: must be printable ASCII characters"},
    {"", "[drives.I] #<\npath = \"i\"\n", "drives.I: drives are A..H"},
    {"", "[drives.A] #<\nvolume = \"X\"\n", "drives.A.path: missing"},
    {"", "[drives.A]\npath = \"a\"\ntable_byte = 0x100 #<\n",
     "drives.A.table_byte: must be 0..255"},
    {"", "[drives.A]\npath = \"a\"\nvolume = \"TWELVE_CHARS\" #<\n",
     "drives.A.volume: must be at most 11 characters"},
    {"", "[drives.A]\npath = \"a\"\nremovable = \"yes\" #<\n",
     "drives.A.removable: must be true or false"},
    {"", "[drives.A]\npath = \"a\"\nsize = \"1.5M\" #<\n",
     "drives.A.size: \"1.5M\" is not a size such as \"360K\", \"1.44M\" or a number of KB from 1 "
     "to 2097152"},
    {"", "[drives.A]\npath = \"a\"\nsize = 0 #<\n",
     "drives.A.size: \"0\" is not a size such as \"360K\", \"1.44M\" or a number of KB from 1 to "
     "2097152"},
    {"", "[drives.A]\npath = \"a\"\nsize = true #<\n",
     "drives.A.size: must be a size such as \"360K\", \"1.44M\" or a number of KB from 1 to "
     "2097152"},
    {"media = 3 #<\n", "", "media: must be a table"},
    {"", "[media]\nPAYDISK = 3 #<\n", "media.PAYDISK: must be a string"},
    {"", "[media]\nPAYDISK = \"\" #<\n", "media.PAYDISK: must not be empty"},
    {"", "[media]\n\"PAY*\" = \"pay\" #<\n",
     "media.PAY*: a medium's name is its volume label: a volume label cannot hold '*'"},
    {"", "[media]\nTWELVE_CHARS = \"pay\" #<\n",
     "media.TWELVE_CHARS: a medium's name is its volume label: a volume label has at most 11 "
     "characters: 'TWELVE_CHARS'"},
    {"", "[media]\nPAY = \"a\"\npay = \"b\" #<\n",
     "media.pay: the same name as another medium (names are upper case)"},
    {"", "[[users]]\ncode = \"AB CD\" #<\nlevel = 1\n",
     "users[2].code: must be exactly 5 printable characters, none of them a blank"},
    {"", "[[users]]\ncode = \"ABCDEF\" #<\nlevel = 1\n",
     "users[2].code: must be exactly 5 printable characters, none of them a blank"},
    {"", "[[users]]\ncode = 12345 #<\nlevel = 1\n",
     "users[2].code: must be exactly 5 printable characters, none of them a blank"},
    {"", "[[users]]\ncode = \"S3cr!\" #<\nlevel = 1\n", "users[2].code: the same code as users[1]"},
    {"", "[[users]]\ncode = \"QWERT\"\nlevel = 10 #<\n", "users[2].level: must be 0..9"},
    {"", "[[users]] #<\nlevel = 1\n", "users[2].code: missing"},
    {"", "[[users]]\ncode = \"QWERT\"\nlevel = 1\nrights = 3 #<\n", "users[2].rights: unknown key"},
    {"", "[environment]\nPATH = 3 #<\n", "environment.PATH: must be a string"},
    {"", "[environment]\n\"A=B\" = \"x\" #<\n",
     "environment.A=B: a name is printable ASCII without '=' or blanks"},
};

// Returns the 1-based line of the marker by counting the newlines before it. The base has 7 lines,
// so a marker on the second line of a suffix has 8 newlines before it and gives 9. The text must
// contain a marker. TOML treats it as a comment, so it does not alter the values.
int MarkedLine(const std::string& text) {
  auto marker = text.find("#<");
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + marker, '\n'));
}

TEST_F(MachineConfigTest, RefusesBadValuesNamingLineAndKey) {
  for (const BadCase& bad : kBadCases) {
    std::string text = std::string(bad.prefix) + kBase + bad.suffix;
    fs::path file = Write(text);
    // The whole message is compared, so a wrong line number fails as surely as a wrong wording.
    std::string expected =
        file.string() + ":" + std::to_string(MarkedLine(text)) + ": " + bad.message;
    try {
      LoadMachineConfig(file);
      // Reached only if the load did not throw. ADD_FAILURE does not end the test, so the
      // remaining cases still run.
      ADD_FAILURE() << "accepted: " << bad.message;
    } catch (const ConfigError& error) {
      std::string message = error.what();
      EXPECT_EQ(message, expected);
      // These are the codes used in the table and the base. A sign-on code is a secret, so the
      // message may name its key but must not quote it.
      for (const char* code : {"S3cr!", "AB CD", "ABCDEF", "12345", "QWERT"}) {
        EXPECT_EQ(message.find(code), std::string::npos) << message;
      }
    }
  }
}

TEST_F(MachineConfigTest, RefusesMoreThan24Users) {
  std::string text = kBase;
  // Starts at 2 because the base already has one user; k = 25 is the first beyond the limit and
  // carries the marker.
  for (int k = 2; k <= 25; ++k) {
    // Builds distinct five-character codes, so that neither the length rule nor the duplicate rule
    // fires before the limit does: k = 2 gives USRA2 and k = 25 gives USRC5.
    text += "[[users]]" + std::string(k == 25 ? " #<" : "") + "\ncode = \"USR" +
            static_cast<char>('A' + k / 10) + static_cast<char>('0' + k % 10) + "\"\nlevel = 5\n";
  }
  fs::path file = Write(text);
  try {
    LoadMachineConfig(file);
    ADD_FAILURE() << "25 users accepted";
  } catch (const ConfigError& error) {
    EXPECT_EQ(std::string(error.what()), file.string() + ":" + std::to_string(MarkedLine(text)) +
                                             ": users[25]: at most 24 users");
  }
}

TEST_F(MachineConfigTest, RefusesMissingTables) {
  struct Case {
    std::string text;
    std::string message;
  };
  // Each text leaves out one required part and is otherwise complete, so just one message can be
  // expected.
  const Case cases[] = {
      {"[drives.C]\npath = \"c\"\n[[users]]\ncode = \"ABCDE\"\nlevel = 0\n", "first_menu: missing"},
      {"[first_menu]\nfile = \"A:X.MNU\"\n[[users]]\ncode = \"ABCDE\"\nlevel = 0\n",
       "drives: at least one drive is needed"},
      {"[first_menu]\nfile = \"A:X.MNU\"\n[drives.A]\npath = \"a\"\n",
       "users: at least one user is needed"},
  };
  for (const Case& c : cases) {
    try {
      LoadMachineConfig(Write(c.text));
      ADD_FAILURE() << "accepted without " << c.message;
    } catch (const ConfigError& error) {
      std::string message = error.what();
      // Only the end and the start of the message are compared, since a missing table has no line
      // of its own to mark.
      EXPECT_TRUE(message.ends_with(": " + c.message)) << message;
      EXPECT_TRUE(message.starts_with((dir_ / "machine.toml").string())) << message;
    }
  }
}

TEST_F(MachineConfigTest, SyntaxErrorsNameLineAndColumn) {
  fs::path file = Write("[settings]\nforeground = = 3\n");
  try {
    LoadMachineConfig(file);
    ADD_FAILURE() << "accepted";
  } catch (const ConfigError& error) {
    EXPECT_TRUE(std::string(error.what()).starts_with(file.string() + ":2:")) << error.what();
  }
}

TEST_F(MachineConfigTest, ASyntaxErrorInACodeQuotesNoneOfIt) {
  // The file receives a backslash followed by q, which is not a valid TOML escape, so the parser
  // fails in the middle of the code.
  fs::path file = Write("[[users]]\ncode = \"AB\\qDE\"\nlevel = 0\n");
  try {
    LoadMachineConfig(file);
    ADD_FAILURE() << "accepted";
  } catch (const ConfigError& error) {
    std::string message = error.what();
    EXPECT_TRUE(message.starts_with(file.string() + ":2:")) << message;
    // A parser's own message may quote the text it stopped at, which here would reveal part of the
    // code.
    EXPECT_EQ(message.find("\\q"), std::string::npos) << message;
  }
}

TEST_F(MachineConfigTest, MissingFileIsRefused) {
  EXPECT_THROW(LoadMachineConfig(dir_ / "none.toml"), ConfigError);
}

TEST(SignOnCode, FivePrintableCharactersWithoutBlanks) {
  EXPECT_TRUE(IsValidSignOnCode("ABCDE"));
  EXPECT_TRUE(IsValidSignOnCode("~!a9\""));
  // The tab and \177 (DEL) cases have the right length of five, so they must be refused for the
  // character alone.
  for (const char* bad : {"", "ABCD", "ABCDEF", "AB CD", "ABCD\t", "ABC\177D"}) {
    EXPECT_FALSE(IsValidSignOnCode(bad)) << bad;
  }
  // The explicit length keeps the embedded zero byte; built from the bare literal, the string
  // would end after AB and fail for its length instead.
  EXPECT_FALSE(IsValidSignOnCode(std::string("AB\0CD", 5)));
  // The literal is split because a hex escape takes all the hex digits that follow, and C is one.
  // The result is five bytes, so the length alone would pass.
  EXPECT_FALSE(
      IsValidSignOnCode("AB\xC3\xA9"
                        "C"));  // é: not ASCII
}

}  // namespace
}  // namespace pc

/*
 * Checks what initialising a machine home leaves in its three state files (resident, video and
 * DOS), and how MachineHome finds and opens a home. A test either hands InitMachine a ready
 * MachineConfig or writes machine.toml for InitHome to load, then reads the raw files back from a
 * temporary directory. Offsets in the resident file are written as plain numbers, so a shifted
 * layout constant fails a test instead of moving the expectation along with it. The refusal tests
 * compare the files before and after, since a refused run must leave them unchanged or absent.
 */
#include "kipa/kipa_init.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hardware/dos_state.hpp"
#include "hardware/resident_layout.hpp"
#include "hardware/video_memory.hpp"
#include "home/machine_config_file.hpp"
#include "home/machine_home.hpp"
#include "support/scoped_environment.hpp"
#include "support/temporary_directory.hpp"

namespace kipa {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened yields an empty vector and no error, so check the size before
// indexing the result. The stream-buffer iterator also keeps whitespace bytes, which formatted
// reading would skip.
Bytes ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the caller goes on.
void WriteBytes(const fs::path& file, const Bytes& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Zero bytes are kept, so a terminator can be compared like any other character. The caller must
// keep offset + width within the vector, as nothing here checks it.
std::string Text(const Bytes& bytes, std::size_t offset, std::size_t width) {
  return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                     bytes.begin() + static_cast<std::ptrdiff_t>(offset + width));
}

using testing_machine::FileMode;

class KipaInitTest : public ::testing::Test {
 protected:
  // Every byte of the layout set to a value of its own, so a byte at a wrong offset shows.
  pc::MachineConfig FullConfig() const {
    pc::MachineConfig config;
    config.home = home_;
    // The index counts from 0, so these are drives A, C and H. A and C have paths relative to the
    // home and H an absolute one, which the DOS state test tells apart.
    config.drives[0] = pc::DriveConfig{"drives/A", 0xE4, "PAYDISK", true};
    config.drives[2] = pc::DriveConfig{"drives/C", 0xF0, "DARO", false};
    config.drives[7] = pc::DriveConfig{"/srv/h", 0xE0, "", false};
    // The codes run from U1001 to U1024, and the level is the last digit of the number, which
    // keeps it within 0..9.
    for (int k = 1; k <= 24; ++k) {
      config.users.push_back({"U" + std::to_string(1000 + k), static_cast<std::uint8_t>(k % 10)});
    }
    // Only the code is replaced: user 24 keeps level 24 % 10 = 4, which is expected at offset 781.
    // The new code mixes capitals, small letters, digits and signs.
    config.users[23].code = "Zz9#~";
    // 0x0506 is the one setting wider than a byte, and its two halves differ so that the byte
    // order shows.
    config.settings = {1, 2, 3, 4, 0x0506, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    config.firstMenu = {"First", "FVOL", "A:\\FIRST.MNU", 5};
    config.homeMenu = {"Home menu", "", "C:\\MENUS\\MAIN.MNU", 6};
    return config;
  }

  void WriteConfig(const std::string& text) const {
    std::ofstream(home_ / "machine.toml", std::ios::trunc) << text;
  }

  pc::MachineHome Home() const { return pc::MachineHome(home_); }

  testing_machine::TemporaryDirectory temporary_;
  fs::path home_ = temporary_.path();
};

TEST_F(KipaInitTest, WritesEveryResidentByteAtItsOffset) {
  InitMachine(FullConfig(), home_);
  Bytes bytes = ReadBytes(Home().ResidentFile());
  // The checks below index the vector directly, so a short file has to end the test here.
  ASSERT_EQ(bytes.size(), pc::resident::kFileSize);

  EXPECT_EQ(bytes[0], 0);  // no messages
  EXPECT_EQ(bytes[1], 0);  // nobody signed on
  // Current-menu slot: title at 4, volume at 35, file at 47, level at 176; home slot + 173.
  EXPECT_EQ(Text(bytes, 4, 6), std::string("First\0", 6));
  EXPECT_EQ(Text(bytes, 35, 5), std::string("FVOL\0", 5));
  EXPECT_EQ(Text(bytes, 47, 13), std::string("A:\\FIRST.MNU\0", 13));
  EXPECT_EQ(bytes[176], 5);
  // The home slot repeats the current slot 173 bytes on: 4 becomes 177, 35 becomes 208, 47 becomes
  // 220 and 176 becomes 349. This menu has no volume, hence the zero at 208.
  EXPECT_EQ(Text(bytes, 177, 10), std::string("Home menu\0", 10));
  EXPECT_EQ(bytes[208], 0);
  EXPECT_EQ(Text(bytes, 220, 18), std::string("C:\\MENUS\\MAIN.MNU\0", 18));
  EXPECT_EQ(bytes[349], 6);

  // User 1's code at 361 and level at 367; user 24's at 775 and 781. Stored form: the
  // character at position i XOR i.
  EXPECT_EQ(Text(bytes, 361, 6), std::string({'U' ^ 1, '1' ^ 2, '0' ^ 3, '0' ^ 4, '1' ^ 5, 0}));
  EXPECT_EQ(bytes[367], 1);
  // User records are 18 bytes apart, so user 24's code lies at 361 + 23 * 18 = 775. 'Z' (0x5A) XOR
  // 1 is stored as 0x5B, while the closing zero is stored as it is.
  EXPECT_EQ(Text(bytes, 775, 6), std::string({'Z' ^ 1, 'z' ^ 2, '9' ^ 3, '#' ^ 4, '~' ^ 5, 0}));
  EXPECT_EQ(bytes[781], 4);
  EXPECT_EQ(Text(bytes, 350, 11), std::string(11, '\0'));  // the unused head of record 1

  // 0x0506 is stored low byte first, at 786 and 787. Two zero bytes, at 798 and 799, come before
  // the last setting at 800.
  EXPECT_EQ(Bytes(bytes.begin() + 782, bytes.begin() + 801),
            Bytes({1, 2, 3, 4, 0x06, 0x05, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0, 0, 17}));
  // One byte for each drive from A to H, with 0 where no drive is configured: A at 801, C at 803
  // and H at 808.
  EXPECT_EQ(Bytes(bytes.begin() + 801, bytes.begin() + 809),
            Bytes({0xE4, 0, 0xF0, 0, 0, 0, 0, 0xE0}));
  EXPECT_EQ(bytes[854], 0);
  EXPECT_EQ(bytes[1024], 0xFF);  // the message list is empty
}

TEST_F(KipaInitTest, RefillClearsWhatAnEarlierSessionLeft) {
  pc::MachineConfig config = FullConfig();
  // Records 2 to 24 are now unused, so the code and level of user 24 must come out as zeros, not
  // as old filler.
  config.users.resize(1);
  // The files already have the right size, so they are accepted and refilled. A byte that the fill
  // passes over would still read 0xAA.
  WriteBytes(Home().ResidentFile(), Bytes(pc::resident::kFileSize, 0xAA));
  WriteBytes(Home().VideoFile(), Bytes(pc::VideoMemory::kFileSize, 0xAA));
  WriteBytes(Home().DosFile(), Bytes(pc::DosState::kFileSize, 0xAA));
  // The mode is opened wide first, because merely rewriting an existing file would leave its mode
  // alone.
  fs::permissions(Home().ResidentFile(), fs::perms::all);

  InitMachine(config, home_);

  Bytes bytes = ReadBytes(Home().ResidentFile());
  EXPECT_EQ(bytes[1], 0);
  EXPECT_EQ(Text(bytes, 775, 7), std::string(7, '\0'));  // an unused user record is all zero
  EXPECT_EQ(bytes[2], 0);
  EXPECT_EQ(bytes[854], 0);
  // This is the first byte of the second message record, behind the end marker: the rest of the
  // block is cleared too.
  EXPECT_EQ(bytes[1024 + 15], 0);
  EXPECT_EQ(FileMode(Home().ResidentFile()), 0600u);  // it holds the codes

  Bytes video = ReadBytes(Home().VideoFile());
  // The expected picture comes from a cold start on a zeroed buffer, so any trace of 0xAA in the
  // real file makes the two differ.
  Bytes coldStart(pc::VideoMemory::kFileSize, 0);
  pc::VideoMemory(coldStart).ColdStart();
  EXPECT_EQ(video, coldStart);
}

TEST_F(KipaInitTest, SetsTheDosStateOfEveryDrive) {
  InitMachine(FullConfig(), home_);
  Bytes bytes = ReadBytes(Home().DosFile());
  pc::DosState dos(bytes);
  // DosState counts drives from 1 while config.drives counts from 0, so 3 is drive C, configured
  // at index 2.
  EXPECT_EQ(dos.CurrentDrive(), 3);
  for (int drive = 1; drive <= pc::kDriveCount; ++drive) {
    EXPECT_EQ(dos.CurrentDirectory(drive), "") << drive;
  }
  // The dereferences below need a medium, so an empty drive A ends the test here. Relative paths
  // are expected joined to the home, and the absolute one unchanged.
  ASSERT_TRUE(dos.MediumIn(1));
  EXPECT_EQ(dos.MediumIn(1)->hostDirectory, home_ / "drives/A");
  EXPECT_EQ(dos.MediumIn(1)->volumeLabel, "PAYDISK");
  EXPECT_EQ(dos.MediumIn(3)->hostDirectory, home_ / "drives/C");
  EXPECT_EQ(dos.MediumIn(8)->hostDirectory, "/srv/h");
  EXPECT_FALSE(dos.MediumIn(2));
}

TEST_F(KipaInitTest, WithoutDriveCTheFirstDriveIsCurrent) {
  pc::MachineConfig config = FullConfig();
  // With A and C gone, H at index 7 is the one drive left, which DosState numbers 8.
  config.drives[0].reset();
  config.drives[2].reset();
  InitMachine(config, home_);
  Bytes bytes = ReadBytes(Home().DosFile());
  EXPECT_EQ(pc::DosState(bytes).CurrentDrive(), 8);
}

TEST_F(KipaInitTest, NewStateFilesAreForTheOwnerOnly) {
  InitMachine(FullConfig(), home_);
  for (const fs::path& file : {Home().ResidentFile(), Home().VideoFile(), Home().DosFile()}) {
    // The mask 077 picks out the permission bits of group and others; none of them may be set.
    EXPECT_EQ(FileMode(file) & 077, 0u) << file;
  }
  EXPECT_EQ(Home().OpenResident().bytes().size(), pc::resident::kFileSize);
  EXPECT_EQ(Home().OpenVideo().bytes().size(), pc::VideoMemory::kFileSize);
  EXPECT_EQ(Home().OpenDos().bytes().size(), pc::DosState::kFileSize);
}

TEST_F(KipaInitTest, ABadConfigWritesNothing) {
  WriteConfig(
      "[first_menu]\nfile = 'C:\\MENUS\\MAIN.MNU'\n[drives.C]\npath = \"c\"\n"
      "[[users]]\ncode = \"ABCDE\"\nlevel = 0\n");
  InitHome(home_);
  // A session moves on: somebody signs on.
  {
    // The inner block ends the life of this StateFile before the file is read back below.
    pc::StateFile resident = Home().OpenResident();
    // A refill would set this byte back to 0, so the mark tells an untouched file from one written
    // again with the same config.
    resident.bytes()[1] = 1;
  }
  Bytes before = ReadBytes(Home().ResidentFile());
  Bytes dosBefore = ReadBytes(Home().DosFile());

  // The text differs from the accepted one in the level alone, so level 12 is what gets refused.
  WriteConfig(
      "[first_menu]\nfile = 'C:\\MENUS\\MAIN.MNU'\n[drives.C]\npath = \"c\"\n"
      "[[users]]\ncode = \"ABCDE\"\nlevel = 12\n");
  EXPECT_THROW(InitHome(home_), pc::ConfigError);
  EXPECT_EQ(ReadBytes(Home().ResidentFile()), before);
  EXPECT_EQ(ReadBytes(Home().DosFile()), dosBefore);
}

TEST_F(KipaInitTest, ABadConfigCreatesNoStateFiles) {
  // The same rule for a home that has never been initialised: the config is checked before the
  // first state file is created.
  WriteConfig("[settings]\nforeground = 99\n");
  EXPECT_THROW(InitHome(home_), pc::ConfigError);
  EXPECT_FALSE(fs::exists(Home().ResidentFile()));
  EXPECT_FALSE(fs::exists(Home().VideoFile()));
  EXPECT_FALSE(fs::exists(Home().DosFile()));
}

TEST_F(KipaInitTest, AStateFileOfTheWrongSizeIsRefusedBeforeAnythingIsWritten) {
  WriteBytes(Home().DosFile(), Bytes(100, 7));
  try {
    InitMachine(FullConfig(), home_);
    // Reached only when InitMachine does not throw.
    ADD_FAILURE() << "accepted";
  } catch (const pc::MachineHomeError& error) {
    EXPECT_NE(std::string(error.what()).find("dos.bin is 100 bytes"), std::string::npos);
  }
  EXPECT_EQ(ReadBytes(Home().DosFile()), Bytes(100, 7));
  // The DOS file is the one at fault, yet the resident file is not there either: sizes are checked
  // before the first write.
  EXPECT_FALSE(fs::exists(Home().ResidentFile()));
}

TEST_F(KipaInitTest, OpeningAHomeExplainsWhatIsMissing) {
  // Returns the text of the error, or "no error" when the action succeeds, so that a missing
  // exception fails the search for the expected words.
  auto messageOf = [](auto&& action) {
    try {
      action();
    } catch (const pc::MachineHomeError& error) {
      return std::string(error.what());
    }
    return std::string("no error");
  };
  // A home directory that does not exist gets the advice to create one, while an existing
  // directory without machine.toml has that file named.
  pc::MachineHome nowhere(home_ / "nowhere");
  EXPECT_NE(messageOf([&] { nowhere.LoadConfig(); }).find("kipa init --default"),
            std::string::npos);
  EXPECT_NE(messageOf([&] { Home().LoadConfig(); }).find("machine.toml is missing"),
            std::string::npos);
  std::string missingState = messageOf([&] { Home().OpenVideo(); });
  EXPECT_NE(missingState.find("video.bin is missing; run 'kipa init'"), std::string::npos)
      << missingState;
}

using testing_machine::ScopedEnvironment;

TEST(MachineHomeLocation, DaroHomeThenXdgDataHomeThenHome) {
  struct Case {
    const char* daroHome;
    const char* xdgDataHome;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/m/daro", "/x", "/h", "/m/daro"},
      {"", "/x", "/h", "/x/daro"},
      {nullptr, "/x", "/h", "/x/daro"},
      {nullptr, "relative", "/h", "/h/.local/share/daro"},
      {nullptr, nullptr, "/h", "/h/.local/share/daro"},
  };
  // An empty DARO_HOME counts as not set, and a relative XDG_DATA_HOME is passed over for HOME.
  // DARO_HOME is taken as it stands; the other two have a subdirectory added.
  for (const Case& c : cases) {
    ScopedEnvironment environment;
    environment.Set("DARO_HOME", c.daroHome);
    environment.Set("XDG_DATA_HOME", c.xdgDataHome);
    environment.Set("HOME", c.home);
    EXPECT_EQ(pc::MachineHome::DefaultDirectory(), fs::path(c.expected));
  }
  // With none of the three set there is nothing to derive a directory from, so an error is
  // expected.
  ScopedEnvironment environment;
  environment.Set("DARO_HOME", nullptr);
  environment.Set("XDG_DATA_HOME", nullptr);
  environment.Set("HOME", nullptr);
  EXPECT_THROW(pc::MachineHome::DefaultDirectory(), pc::MachineHomeError);
}

}  // namespace
}  // namespace kipa

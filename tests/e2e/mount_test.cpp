// Changing diskettes with `kipa mount` as an operator does it in a terminal, while the
// machine's dos.bin is shared with whatever else runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "e2e/pty_terminal.hpp"
#include "hardware/dos_state.hpp"
#include "home/state_file.hpp"
#include "support/scoped_umask.hpp"

namespace e2e {
namespace {

class MountTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MakeDefaultHome(home));
    std::filesystem::create_directories(diskette);
  }
  // Runs kipa mount with `args`; returns its exit status and leaves its screen in `screen`,
  // rows joined without breaks so that a line wrapped at the edge reads on.
  int Mount(const std::vector<std::string>& args) {
    PtyTerminal terminal;
    std::vector<std::string> argv{Binary("kipa"), "mount"};
    argv.insert(argv.end(), args.begin(), args.end());
    terminal.Start(argv, {"DARO_HOME=" + home.path()});
    std::optional<int> status = terminal.WaitForExit();
    Read(terminal);
    return status.value_or(-1);
  }
  void Read(PtyTerminal& terminal) {
    screen.clear();
    for (int row = 1; row <= 25; ++row) screen += terminal.Row(row);
  }
  bool Shows(const std::string& text) const { return screen.find(text) != std::string::npos; }
  // The medium in drive A as every program of the machine sees it.
  std::optional<pc::Medium> MediumInA() {
    pc::StateFile file = pc::StateFile::Open(home.path() + "/dos.bin", pc::DosState::kFileSize);
    return pc::DosState(file.bytes()).MediumIn(1);
  }

  TemporaryHome home;
  std::string diskette = home.path() + "-stock";
  std::string screen;
};

TEST_F(MountTest, ADisketteGoesInIsShownAndComesOut) {
  ASSERT_EQ(Mount({"A:", diskette, "--label", "stock"}), 0) << screen;
  EXPECT_TRUE(Shows("labelled STOCK")) << screen;
  ASSERT_TRUE(MediumInA());
  EXPECT_EQ(MediumInA()->volumeLabel, "STOCK");

  ASSERT_EQ(Mount({}), 0) << screen;
  EXPECT_TRUE(Shows("A:  diskette    STOCK")) << screen;
  EXPECT_TRUE(Shows("C:  fixed disk  DARO")) << screen;

  ASSERT_EQ(Mount({"A:"}), 0) << screen;
  EXPECT_TRUE(Shows("A: is empty")) << screen;
  EXPECT_FALSE(MediumInA());
  ASSERT_EQ(Mount({}), 0) << screen;
  EXPECT_TRUE(Shows("A:  diskette    (empty)")) << screen;

  ASSERT_EQ(Mount({"A:", diskette}), 0) << screen;  // the diskette keeps its label
  EXPECT_EQ(MediumInA()->volumeLabel, "STOCK");
}

// At the DOS prompt of a session (here daro-command /C, which starts one) the drives are all an
// operator reaches: a host directory is refused, also after trying to leave the session with
// SET, while a diskette named in [media] goes in.
TEST_F(MountTest, InsideASessionOnlyADisketteNamedInMachineTomlGoesIn) {
  std::ofstream(home.path() + "/drives/C/TRY.BAT", std::ios::binary)
      << "@ECHO OFF\r\nC:\\QUEUE\\KIPA MOUNT A: /etc\r\nIF ERRORLEVEL 2 ECHO refused: 2\r\n"
         "SET DARO_SESSION=\r\nC:\\QUEUE\\KIPA MOUNT A: /etc\r\n"
         "C:\\QUEUE\\KIPA MOUNT A: darob\r\n";
  PtyTerminal terminal;
  terminal.Start({Binary("daro-command"), "/C", "TRY"},
                 {"DARO_HOME=" + home.path(), "DARO_SESSION", "DARO_DOS_PATH"});
  ASSERT_EQ(terminal.WaitForExit(), 0) << terminal.Screen();
  Read(terminal);
  const std::string refusal =
      "kipa: mount: inside a session a drive takes only a medium named in [media] of "
      "machine.toml; '/etc' is none of them (DAROA, DAROB)";
  std::size_t first = screen.find(refusal);
  ASSERT_NE(first, std::string::npos) << screen;
  EXPECT_TRUE(Shows("refused: 2")) << screen;
  EXPECT_TRUE(Shows("DARO_SESSION belongs to the machine and cannot be changed")) << screen;
  EXPECT_NE(screen.find(refusal, first + 1), std::string::npos) << "SET did not end it";
  EXPECT_TRUE(Shows("labelled DAROB")) << screen;
  ASSERT_TRUE(MediumInA());
  EXPECT_EQ(MediumInA()->hostDirectory, std::filesystem::canonical(home.path() + "/drives/B"));
  EXPECT_EQ(MediumInA()->volumeLabel, "DAROB");
}

// The machine's programs that take host paths refuse them at the DOS prompt of a session.
TEST_F(MountTest, InsideASessionNoProgramOfTheMachineTakesAHostPath) {
  std::ofstream(home.path() + "/drives/C/TRY.BAT", std::ios::binary)
      << "@ECHO OFF\r\nC:\\DARO\\DARO.EXE menu dump /etc/passwd\r\n"
         "C:\\QUEUE\\KIPA.EXE init --default "
      << diskette << "\r\n";
  PtyTerminal terminal;
  terminal.Start({Binary("daro-command"), "/C", "TRY"},
                 {"DARO_HOME=" + home.path(), "DARO_SESSION", "DARO_DOS_PATH"});
  ASSERT_TRUE(terminal.WaitForExit()) << terminal.Screen();
  Read(terminal);
  EXPECT_TRUE(Shows("daro: menu files are dumped and built outside a session")) << screen;
  EXPECT_FALSE(Shows("root:")) << screen;
  EXPECT_TRUE(Shows("init --default makes a machine home on the host; not inside a session"))
      << screen;
  EXPECT_FALSE(std::filesystem::exists(diskette + "/machine.toml"));
}

// A diskette given a size shows DIR its own free space, whatever the host's disk holds.
TEST_F(MountTest, ADisketteOfAGivenSizeShowsItsOwnFreeSpace) {
  std::ofstream(diskette + "/PAY.MNU", std::ios::binary) << std::string(1500, 'x');
  ASSERT_EQ(Mount({"A:", diskette, "--size", "360K"}), 0) << screen;
  EXPECT_TRUE(Shows("with no label, 360K")) << screen;
  std::ofstream(home.path() + "/drives/C/TRY.BAT", std::ios::binary) << "@ECHO OFF\r\nDIR A:\r\n";
  PtyTerminal terminal;
  terminal.Start({Binary("daro-command"), "/C", "TRY"},
                 {"DARO_HOME=" + home.path(), "DARO_SESSION", "DARO_DOS_PATH"});
  ASSERT_EQ(terminal.WaitForExit(), 0) << terminal.Screen();
  Read(terminal);
  EXPECT_TRUE(Shows("1 File(s)    360448 bytes free")) << screen;  // 2 of 354 units of 1 KB
}

// Programs started under umask 000 make nothing on a drive that others may write.
TEST_F(MountTest, UnderUmask000TheLabelAndANewDirectoryAreTheOwnersToWrite) {
  testing_machine::ScopedUmask umask(0);
  ASSERT_EQ(Mount({"A:", diskette, "--label", "FOO"}), 0) << screen;
  EXPECT_EQ(testing_machine::FileMode(diskette + "/.daro-label"), 0644u);
  PtyTerminal terminal;
  terminal.Start({Binary("daro-command"), "/C", "MD", "C:\\NEWD"},
                 {"DARO_HOME=" + home.path(), "DARO_SESSION", "DARO_DOS_PATH"});
  ASSERT_EQ(terminal.WaitForExit(), 0) << terminal.Screen();
  EXPECT_EQ(testing_machine::FileMode(home.path() + "/drives/C/NEWD"), 0755u) << terminal.Screen();
}

TEST_F(MountTest, AFixedDiskIsRefusedWithTheReason) {
  EXPECT_EQ(Mount({"C:", diskette}), 1);
  EXPECT_TRUE(Shows("kipa: mount: drive C: is a fixed disk")) << screen;
  EXPECT_EQ(Mount({"Q:"}), 2);
  EXPECT_TRUE(Shows("usage: kipa mount")) << screen;
}

}  // namespace
}  // namespace e2e

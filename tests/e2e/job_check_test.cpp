// The loader's job check as JOBQ.BAT calls it, with the operator at the terminal changing the
// diskette that the job asks for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "e2e/pty_terminal.hpp"
#include "hardware/dos_state.hpp"
#include "home/state_file.hpp"

namespace e2e {
namespace {

TEST(JobCheckTest, TheOperatorPutsTheDisketteTheJobAsksForIntoTheDrive) {
  TemporaryHome home;
  ASSERT_TRUE(MakeDefaultHome(home));
  std::filesystem::path diskette = home.path() + "-stock";
  std::filesystem::create_directories(diskette);
  std::ofstream(diskette / ".daro-label") << "STOCK\n";
  std::ofstream(diskette / "X.EXE") << "";

  PtyTerminal terminal;
  terminal.Start({Binary("kipa"), "2,A:,STOCK,\\,X.EXE"}, {"DARO_HOME=" + home.path()});
  ASSERT_TRUE(terminal.WaitForText("Insert diskette STOCK in drive A:")) << terminal.Screen();
  terminal.Send(diskette.string() + "\r");
  EXPECT_EQ(terminal.WaitForExit(), 0) << terminal.Screen();
  EXPECT_NE(terminal.Screen().find("labelled STOCK"), std::string::npos) << terminal.Screen();

  pc::StateFile file = pc::StateFile::Open(home.path() + "/dos.bin", pc::DosState::kFileSize);
  pc::DosState dos(file.bytes());
  ASSERT_TRUE(dos.MediumIn(1));
  EXPECT_EQ(dos.MediumIn(1)->volumeLabel, "STOCK");
  EXPECT_EQ(dos.CurrentDrive(), 1);
}

}  // namespace
}  // namespace e2e

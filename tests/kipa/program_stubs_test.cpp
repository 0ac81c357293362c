/*
 * Checks that kipa init replaces the old shell launchers on drive C with program stubs and leaves
 * other files alone. The fixture makes a default home and writes a launcher over each stub; the
 * test then swaps two of them for files that merely resemble launchers and runs the real command.
 * It compares the printed report, the stubs and the two files left over, and finishes with a
 * second init that must find nothing to do.
 */
#include "kipa/program_stubs.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "home/program_stub.hpp"
#include "kipa/default_home.hpp"
#include "kipa/kipa_command.hpp"
#include "kipa/kipa_init.hpp"
#include "support/file_contents.hpp"
#include "support/scoped_environment.hpp"
#include "support/temporary_directory.hpp"

namespace kipa {
namespace {

namespace fs = std::filesystem;
using testing_machine::FileContents;

// A home as the previous version made it: /bin/sh launchers in the stubs' places.
class ProgramStubsUpgradeTest : public ::testing::Test {
 protected:
  // Needs the home first, since the launchers overwrite files in directories that
  // CreateDefaultHome has made. Each launcher names the program that belongs in its place.
  void SetUp() override {
    CreateDefaultHome(home_.path(), "K1p@z");
    for (const StubbedFile& stub : StubbedFiles()) {
      Write(stub.hostPath,
            "#!/bin/sh\nexec \"/old/build dir/" + std::string(stub.program) + "\" \"$@\"\n");
    }
  }
  void Write(std::string_view onDrive, const std::string& text) {
    std::ofstream(DriveC() / onDrive, std::ios::binary | std::ios::trunc) << text;
  }
  fs::path DriveC() const { return home_.path() / "drives/C"; }
  testing_machine::TemporaryDirectory home_;
};

TEST_F(ProgramStubsUpgradeTest, KipaInitTurnsTheLaunchersIntoStubsAndLeavesOtherFiles) {
  // The first two lines are exactly those of a telo launcher and only the third differs, so a
  // match on the beginning of the file would destroy the script.
  const std::string own = "#!/bin/sh\nexec \"/old/build dir/telo\" \"$@\"\necho mine\n";
  Write("UTIL/TELO.EXE", own);  // the operator's own script, not a launcher
  Write("COMMAND.COM", "#!/bin/sh\nexec \"/old/build dir/kipa\" \"$@\"\n");  // another program

  testing_machine::ScopedEnvironment environment;
  environment.Set("DARO_HOME", home_.path().c_str());
  std::ostringstream out, err;
  ASSERT_EQ(RunKipa({"init"}, out, err), 0) << err.str();
  EXPECT_EQ(out.str(),
            "C:\\DARO\\DARO.EXE now starts the program installed beside kipa.\n"
            "C:\\QUEUE\\KIPA.EXE now starts the program installed beside kipa.\n");
  EXPECT_EQ(pc::StubbedProgram(DriveC() / "DARO/DARO.EXE"), "daro");
  EXPECT_EQ(pc::StubbedProgram(DriveC() / "QUEUE/KIPA.EXE"), "kipa");
  EXPECT_EQ(FileContents(DriveC() / "UTIL/TELO.EXE"), own);
  EXPECT_EQ(FileContents(DriveC() / "COMMAND.COM"),
            "#!/bin/sh\nexec \"/old/build dir/kipa\" \"$@\"\n");
  // InitHome returns the files it turned into stubs, so an empty result means the second run
  // replaced none.
  EXPECT_TRUE(InitHome(home_.path()).empty()) << "a stub stays as it is";
}

}  // namespace
}  // namespace kipa

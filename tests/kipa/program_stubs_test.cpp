#include "kipa/program_stubs.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "kipa/default_home.hpp"
#include "kipa/kipa_init.hpp"
#include "pc/program_stub.hpp"
#include "support/file_contents.hpp"
#include "support/temporary_directory.hpp"

namespace kipa {
namespace {

namespace fs = std::filesystem;
using testing_machine::FileContents;

// A home as the previous version made it: /bin/sh launchers in the stubs' places.
class ProgramStubsUpgradeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateDefaultHome(home_.path(), "K1p@z");
    for (const StubbedFile& stub : StubbedFiles()) {
      Write(stub.hostPath, "#!/bin/sh\nexec \"/old/build dir/" + std::string(stub.program) +
                               "\" \"$@\"\n");
    }
  }
  void Write(std::string_view onDrive, const std::string& text) {
    std::ofstream(DriveC() / onDrive, std::ios::binary | std::ios::trunc) << text;
  }
  fs::path DriveC() const { return home_.path() / "drives/C"; }
  testing_machine::TemporaryDirectory home_;
};

TEST_F(ProgramStubsUpgradeTest, TheColdStartTurnsTheLaunchersIntoStubsAndLeavesOtherFiles) {
  const std::string own = "#!/bin/sh\nexec \"/old/build dir/telo\" \"$@\"\necho mine\n";
  Write("UTIL/TELO.EXE", own);  // the operator's own script, not a launcher
  Write("COMMAND.COM", "#!/bin/sh\nexec \"/old/build dir/kipa\" \"$@\"\n");  // another program

  EXPECT_EQ(InitHome(home_.path()),
            (std::vector<std::string>{"C:\\DARO\\DARO.EXE", "C:\\QUEUE\\KIPA.EXE"}));
  EXPECT_EQ(pc::StubbedProgram(DriveC() / "DARO/DARO.EXE"), "daro");
  EXPECT_EQ(pc::StubbedProgram(DriveC() / "QUEUE/KIPA.EXE"), "kipa");
  EXPECT_EQ(FileContents(DriveC() / "UTIL/TELO.EXE"), own);
  EXPECT_EQ(FileContents(DriveC() / "COMMAND.COM"),
            "#!/bin/sh\nexec \"/old/build dir/kipa\" \"$@\"\n");
  EXPECT_TRUE(InitHome(home_.path()).empty()) << "a stub stays as it is";
}

}  // namespace
}  // namespace kipa

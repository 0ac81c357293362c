/*
 * Checks the JOBQ.BAT that starts a cold machine, in two stages. ComposeInstallationBatch is first
 * tested alone, turning a parsed machine configuration into a file name and a text. The fixture
 * then runs InitHome on a real home directory and looks at the file that results: replaced, left
 * alone or refused, depending on the environment entries in machine.toml.
 */
#include "loader/installation_batch.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "kipa/default_home.hpp"
#include "kipa/default_machine_toml.hpp"
#include "kipa/kipa_init.hpp"
#include "pc/machine_config.hpp"
#include "support/file_contents.hpp"
#include "support/temporary_directory.hpp"

namespace loader {
using kipa::CreateDefaultHome;
using kipa::DefaultMachineToml;
using kipa::InitHome;
namespace {

using testing_machine::DosLines;
using testing_machine::FileContents;

namespace fs = std::filesystem;

// The batch every installation of the default machine has started from.
const std::string kDefaultBatch = DosLines({
    "ECHO OFF",
    ":JOB00",
    "ECHO \nLoading DARO",
    "CD C:\\QUEUE",
    "C:KIPA 2,C:,,\\DARO\\,DARO.EXE",
    "IF ERRORLEVEL 3 GOTO JOB00",
    "IF ERRORLEVEL 2 GOTO JOB01",
    "IF ERRORLEVEL 1 GOTO JOB00",
    "C:DARO.EXE",
    ":JOB01",
    "GOTO JOB00",
    ":END",
    "ECHO \nDARO Terminated",
});

pc::MachineConfig DefaultConfig() {
  return pc::ParseMachineConfig(DefaultMachineToml("K1p@z"), "/home/machine.toml");
}

TEST(InstallationBatchTest, TheDefaultMachinesBatchIsTheOneItAlwaysHad) {
  std::optional<InstallationBatch> batch = ComposeInstallationBatch(DefaultConfig());
  ASSERT_TRUE(batch);
  EXPECT_EQ(batch->file, "C:\\QUEUE\\JOBQ.BAT");
  EXPECT_EQ(batch->text, kDefaultBatch);
}

TEST(InstallationBatchTest, FollowsTheEnvironment) {
  pc::MachineConfig config = DefaultConfig();
  // The E forms come first; DVOL counts on a volume-checked drive only.
  config.environment = {{"JSPEC", "C:\\QUEUE\\"}, {"EJSPEC", "C:\\"},  {"DSPEC", "C:\\DARO\\"},
                        {"EDSPEC", "A:\\BIN\\"},  {"DVOL", "PAYDISK"}, {"JVOL", "NONE"}};
  std::optional<InstallationBatch> batch = ComposeInstallationBatch(config);
  ASSERT_TRUE(batch);
  EXPECT_EQ(batch->file, "C:\\JOBQ.BAT");
  EXPECT_TRUE(batch->text.starts_with(
      DosLines({"ECHO OFF", ":JOB00", "ECHO \nLoading DARO", "CD C:\\",
                "C:KIPA 2,A:,PAYDISK,\\BIN\\,DARO.EXE", "IF ERRORLEVEL 3 GOTO JOB00",
                "IF ERRORLEVEL 2 GOTO JOB01", "IF ERRORLEVEL 1 GOTO JOB00", "A:DARO.EXE"})))
      << batch->text;
}

TEST(InstallationBatchTest, AMissingLocationGivesNoBatchARefusedOneIsAnError) {
  for (const char* missing : {"JSPEC", "DSPEC"}) {
    // A fresh configuration in each round, so that just one entry is missing at a time.
    pc::MachineConfig config = DefaultConfig();
    std::erase_if(config.environment, [&](const auto& entry) { return entry.first == missing; });
    EXPECT_FALSE(ComposeInstallationBatch(config)) << missing;
  }
  pc::MachineConfig config = DefaultConfig();
  // The valid DSPEC is still there, but the E form comes first and a bad one is not passed over in
  // its favour.
  config.environment.emplace_back("EDSPEC", "Q:\\DARO\\");  // no such drive
  EXPECT_THROW(ComposeInstallationBatch(config), std::runtime_error);
}

// `kipa init` on the default machine home, which the last session left with jobs queued.
class InstallationBatchInitTest : public ::testing::Test {
 protected:
  void SetUp() override { CreateDefaultHome(home_, "K1p@z"); }
  fs::path BatchFile() const { return home_ / "drives/C/QUEUE/JOBQ.BAT"; }
  void SetEnvironment(const std::string& from, const std::string& to) {
    fs::path toml = home_ / "machine.toml";
    // The file is read completely before the stream below truncates it. If `from` does not occur,
    // find gives npos and replace throws std::out_of_range, so a changed default text fails the
    // test instead of leaving the setting as it was.
    std::string text = FileContents(toml);
    text.replace(text.find(from), from.size(), to);
    std::ofstream(toml, std::ios::trunc) << text;
  }

  // home_ is built from root_, so this order of declaration matters.
  testing_machine::TemporaryDirectory root_;
  fs::path home_ = root_.path() / "home";
};

TEST_F(InstallationBatchInitTest, EveryColdStartBeginsWithTheShellAlone) {
  EXPECT_EQ(FileContents(BatchFile()), kDefaultBatch);  // a new home has it
  // Jobs left in the queue must not run again after a cold start, so InitHome replaces the file
  // rather than keeping what it finds.
  std::ofstream(BatchFile(), std::ios::trunc) << "the jobs of the last session";
  InitHome(home_);
  EXPECT_EQ(FileContents(BatchFile()), kDefaultBatch);
  // A missing file is written anew, just as a changed one is.
  fs::remove(BatchFile());
  InitHome(home_);
  EXPECT_EQ(FileContents(BatchFile()), kDefaultBatch);
}

TEST_F(InstallationBatchInitTest, WithoutDspecTheFileIsLeftAlone) {
  // Without DSPEC no batch can be composed; InitHome accepts that without an error and does not
  // touch the file already there.
  SetEnvironment("DSPEC = 'C:\\DARO\\'\n", "");
  std::ofstream(BatchFile(), std::ios::trunc) << "kept";
  InitHome(home_);
  EXPECT_EQ(FileContents(BatchFile()), "kept");
}

TEST_F(InstallationBatchInitTest, ABatchThatCannotBeWrittenIsAnError) {
  // The batch would now be C:\NONE\JOBQ.BAT, in a directory the default home does not have.
  SetEnvironment("JSPEC = 'C:\\QUEUE\\'", "JSPEC = 'C:\\NONE\\'");
  EXPECT_THROW(InitHome(home_), std::runtime_error);
}

}  // namespace
}  // namespace loader

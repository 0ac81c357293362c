/*
 * Checks the batch file that starts the shell, first as composed from a configuration in memory
 * and then as written into a machine home on disk. The first group of cases edits the parsed
 * environment and calls ComposeInstallationBatch directly. The fixture further down edits
 * machine.toml as text and runs InitHome, so its cases also cover the way from the drive letter to
 * the host directory and the write itself. Both groups hold the default machine to the same
 * kDefaultBatch.
 */
#include "loader/installation_batch.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "home/machine_config_file.hpp"
#include "home/machine_home.hpp"
#include "home/state_file.hpp"
#include "kipa/default_home.hpp"
#include "kipa/default_machine_toml.hpp"
#include "kipa/kipa_init.hpp"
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

// Parsed afresh on each call, so a test can edit its configuration without touching another's.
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
  // EJSPEC beats JSPEC, so the file and the CD line move to C:\. EDSPEC beats DSPEC, so the
  // program comes from A:\BIN\, and DVOL fills the volume field that is empty in kDefaultBatch.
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
    pc::MachineConfig config = DefaultConfig();
    std::erase_if(config.environment, [&](const auto& entry) { return entry.first == missing; });
    EXPECT_FALSE(ComposeInstallationBatch(config)) << missing;
  }
  pc::MachineConfig config = DefaultConfig();
  // DSPEC is still there and valid: a refused EDSPEC must throw, not fall back to it.
  config.environment.emplace_back("EDSPEC", "Q:\\DARO\\");  // no such drive
  EXPECT_THROW(ComposeInstallationBatch(config), std::runtime_error);
}

// `kipa init` on the default machine home, which the last session left with jobs queued.
class InstallationBatchInitTest : public ::testing::Test {
 protected:
  void SetUp() override { CreateDefaultHome(home_, "K1p@z"); }
  fs::path BatchFile() const { return home_ / "drives/C/QUEUE/JOBQ.BAT"; }
  // Replaces the first `from` in machine.toml, whichever setting it belongs to. `from` must match
  // the file exactly: when it is not found, replace throws std::out_of_range, which is no
  // std::runtime_error and so cannot pass for the refusal a test expects.
  void SetEnvironment(const std::string& from, const std::string& to) {
    fs::path toml = home_ / "machine.toml";
    std::string text = FileContents(toml);
    text.replace(text.find(from), from.size(), to);
    std::ofstream(toml, std::ios::trunc) << text;
  }

  testing_machine::TemporaryDirectory root_;
  // Built from root_, so it has to be declared after it.
  fs::path home_ = root_.path() / "home";
};

TEST_F(InstallationBatchInitTest, EveryColdStartBeginsWithTheShellAlone) {
  EXPECT_EQ(FileContents(BatchFile()), kDefaultBatch);  // a new home has it
  std::ofstream(BatchFile(), std::ios::trunc) << "the jobs of the last session";
  InitHome(home_);
  EXPECT_EQ(FileContents(BatchFile()), kDefaultBatch);
  fs::remove(BatchFile());
  InitHome(home_);
  EXPECT_EQ(FileContents(BatchFile()), kDefaultBatch);
}

TEST_F(InstallationBatchInitTest, WithoutDspecTheFileIsLeftAlone) {
  // The newline belongs to the match, so the whole line goes. With no DSPEC no batch is composed,
  // and InitHome must not even truncate the old file.
  SetEnvironment("DSPEC = 'C:\\DARO\\'\n", "");
  std::ofstream(BatchFile(), std::ios::trunc) << "kept";
  InitHome(home_);
  EXPECT_EQ(FileContents(BatchFile()), "kept");
}

TEST_F(InstallationBatchInitTest, ABatchThatCannotBeWrittenIsAnError) {
  SetEnvironment("JSPEC = 'C:\\QUEUE\\'", "JSPEC = 'C:\\NONE\\'");
  EXPECT_THROW(InitHome(home_), std::runtime_error);
}

// A batch directory that is not on its drive (a drive on / has no \QUEUE) is named with the
// drive and its host directory, and the cold start leaves the home as it was.
TEST_F(InstallationBatchInitTest, ABatchDirectoryMissingOnItsDriveIsNamedAndNothingIsWritten) {
  struct Case {
    std::string from, to, said;
  } cases[] = {
      {"path = \"drives/C\"", "path = \"/\"",
       "cannot write C:\\QUEUE\\JOBQ.BAT: drive C: (the host directory /) has no directory "
       "\\QUEUE"},
      {"JSPEC = 'C:\\QUEUE\\'", "JSPEC = 'C:\\NONE\\'",
       "cannot write C:\\NONE\\JOBQ.BAT: drive C: (the host directory " +
           (home_ / "drives/C").string() + ") has no directory \\NONE"},
  };
  fs::path toml = home_ / "machine.toml";
  const std::string original = FileContents(toml);
  // Reads through home_ and not through drive C:, so it finds the same files when a case has
  // pointed C: at the host's root.
  auto snapshot = [&] {
    std::vector<std::string> files;
    for (const char* file : {"resident.bin", "video.bin", "dos.bin", "drives/C/QUEUE/JOBQ.BAT"})
      files.push_back(FileContents(home_ / file));
    return files;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    // Undoes the edit of the case before; InitHome then has a valid configuration to start from.
    std::ofstream(toml, std::ios::trunc) << original;
    InitHome(home_);
    {
      // Makes resident.bin differ from a fresh one. An InitHome that wrote the state files before
      // it noticed the missing directory would reset this byte, and the snapshots would differ.
      pc::StateFile resident = pc::MachineHome(home_).OpenResident();
      resident.bytes()[1] = 1;  // somebody has signed on since
    }
    std::vector<std::string> before = snapshot();
    SetEnvironment(c.from, c.to);
    try {
      InitHome(home_);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(c.said), std::string::npos) << error.what();
    }
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print the binary files on failure.
    EXPECT_TRUE(snapshot() == before) << "a state file or the batch was written";
  }
}

}  // namespace
}  // namespace loader

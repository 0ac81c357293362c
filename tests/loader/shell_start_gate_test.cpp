/*
 * Checks the gate passed before each start of the shell: it puts the batch back to the shell
 * alone, notes the time of the start and counts runs that ended at once. The gate keeps its memory
 * in the resident bytes, so a case sets an earlier run there with Started, calls Open and reads
 * the same bytes back. The time is passed in, so no case has to wait. The last case checks
 * separately which job arguments IsShellJob takes for the shell.
 */
#include "loader/shell_start_gate.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "hardware/dos_state.hpp"
#include "hardware/resident_layout.hpp"
#include "home/machine_home.hpp"
#include "kipa/default_home.hpp"
#include "loader/installation_batch.hpp"
#include "support/file_contents.hpp"
#include "support/temporary_directory.hpp"

namespace loader {
using kipa::CreateDefaultHome;
namespace {

using namespace std::chrono_literals;
using testing_machine::FileContents;
namespace fs = std::filesystem;
namespace layout = pc::resident;

// Large enough that kNow - 10s stays above 0, the value that means never started.
constexpr std::chrono::milliseconds kNow{5'000'000};

// The default machine home after a cold start.
class ShellStartGateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateDefaultHome(dir_, "K1p@z");
    // dos_ works on the bytes of opened_, and drives_ on its configuration and on dos_, so they
    // are made in this order. The members are declared in it too and so are destroyed in reverse.
    opened_ = home_.Open();
    dos_ = std::make_unique<pc::DosState>(opened_->dos.bytes());
    drives_ = std::make_unique<pc::Drives>(opened_->config, *dos_);
    shellAlone_ = FileContents(BatchFile());
  }
  fs::path BatchFile() const { return dir_ / "drives/C/QUEUE/JOBQ.BAT"; }
  std::span<std::uint8_t> Resident() { return opened_->resident.bytes(); }
  // Stores the time as 8 bytes, lowest first: kNow - 100ms is 4999900 or 0x4C4ADC, stored as DC 4A
  // 4C and five zeros.
  void Started(std::chrono::milliseconds at, int quickEnds) {
    for (int i = 0; i < 8; ++i) {
      Resident()[layout::kShellStartedAt + static_cast<std::size_t>(i)] =
          static_cast<std::uint8_t>(static_cast<std::uint64_t>(at.count()) >> (8 * i));
    }
    Resident()[layout::kShellQuickEnds] = static_cast<std::uint8_t>(quickEnds);
  }
  ShellGate Open() {
    screen_.str("");
    return OpenShellGate(ComposeShellAloneBatch(opened_->config), *drives_, Resident(), kNow,
                         screen_);
  }

  testing_machine::TemporaryDirectory root_;
  fs::path dir_ = root_.path() / "home";
  pc::MachineHome home_{dir_};
  std::optional<pc::OpenedMachine> opened_;
  std::unique_ptr<pc::DosState> dos_;
  std::unique_ptr<pc::Drives> drives_;
  std::string shellAlone_;
  std::ostringstream screen_;
};

TEST_F(ShellStartGateTest, TheShellStartsWithItselfAloneInTheBatch) {
  struct Case {
    const char* what;
    std::optional<std::chrono::milliseconds> startedAt;  // nothing: never started
    int quickEnds;
    bool jobsInBatch;
    int quickEndsAfter;
  };
  // A run counts as ended at once only if it was short and left no jobs: 100 ms without jobs takes
  // the count from 0 to 1, while jobs in the batch or a run of 10 s take it from 2 back to 0.
  const Case cases[] = {
      {"the first start", std::nullopt, 0, false, 0},
      {"after a run that handed over jobs", kNow - 100ms, 2, true, 0},
      {"after a run that ended at once", kNow - 100ms, 0, false, 1},
      {"after a run that lasted", kNow - 10s, 2, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Started(c.startedAt.value_or(0ms), c.quickEnds);
    if (c.jobsInBatch) std::ofstream(BatchFile()) << shellAlone_ << "the jobs of the last run\r\n";
    EXPECT_EQ(Open(), ShellGate::kStart) << screen_.str();
    EXPECT_EQ(FileContents(BatchFile()), shellAlone_);
    EXPECT_EQ(Resident()[layout::kShellQuickEnds], c.quickEndsAfter);
    // The low byte of kNow is 64. The start times set above end in 0, 220 or 48, so a time left as
    // it was would show.
    EXPECT_EQ(Resident()[layout::kShellStartedAt], kNow.count() & 0xFF);
    EXPECT_TRUE(screen_.str().empty());
  }
}

TEST_F(ShellStartGateTest, AShellThatKeepsEndingAtOnceEndsTheSession) {
  // Two quick ends are on record and this one makes three, the limit.
  Started(kNow - 100ms, kMaxQuickEnds - 1);
  EXPECT_EQ(Open(), ShellGate::kEndSession);
  EXPECT_NE(screen_.str().find("DARO has ended at once 3 times in a row"), std::string::npos);
  EXPECT_EQ(Resident()[layout::kShellQuickEnds], 0);  // the next session starts afresh
}

TEST_F(ShellStartGateTest, ABatchThatCannotBeEmptiedEndsTheSession) {
  std::ofstream(BatchFile()) << shellAlone_ << "the jobs of the last run\r\n";
  // Only the file loses its write permission, not its directory. The batch still holds old jobs,
  // so starting the shell would let them run again.
  fs::permissions(BatchFile(), fs::perms::owner_write, fs::perm_options::remove);  // read-only
  EXPECT_EQ(Open(), ShellGate::kEndSession);
  EXPECT_NE(screen_.str().find("C:\\QUEUE\\JOBQ.BAT cannot be emptied"), std::string::npos)
      << screen_.str();
  EXPECT_NE(screen_.str().find("no job of its last run runs twice"), std::string::npos);
}

TEST_F(ShellStartGateTest, JobZeroIsTheShellWhereDspecSaysItIs) {
  struct Case {
    std::vector<std::string> arguments;
    bool withDspec;
    bool isShell;
  };
  const Case cases[] = {
      {{"2,C:,,\\DARO\\,DARO.EXE"}, true, true},  {{"2,c:,,\\daro\\,daro.exe"}, true, true},
      {{"2,C:,,\\UTIL\\,DARO.EXE"}, true, false}, {{"3,C:,,\\DARO\\,DARO.EXE,"}, true, false},
      {{"2,C:,,\\UTIL\\,DARO.EXE"}, false, true}, {{"2,C:,,\\UTIL\\,TELO.EXE"}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    pc::MachineConfig config = opened_->config;
    if (!c.withDspec) std::erase_if(config.environment, [](auto& e) { return e.first == "DSPEC"; });
    EXPECT_EQ(IsShellJob(ParseJobArguments(c.arguments), ComposeShellAloneBatch(config)),
              c.isShell);
  }
}

}  // namespace
}  // namespace loader

// The message utility and the loader's resident watch as an operator and a session run them,
// on a machine home made by kipa, at a date and time set with faketime.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <thread>

#include "e2e/pty_terminal.hpp"
#include "hardware/resident_layout.hpp"
#include "home/state_file.hpp"
#include "telo/store_file.hpp"
#include "telo/store_lock.hpp"

namespace e2e {
namespace {

namespace layout = pc::resident;

constexpr const char* kFaketime = "/usr/bin/faketime";

class TeloTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(MakeDefaultHome(home)); }
  // Runs a program at the fake time `when`; returns its exit status, its screen in `screen`.
  int RunAt(const std::string& when, std::vector<std::string> argv) {
    PtyTerminal terminal;
    argv.insert(argv.begin(), {kFaketime, when});
    terminal.Start(argv, {"DARO_HOME=" + home.path()});
    std::optional<int> status = terminal.WaitForExit();
    screen = terminal.Screen();
    return status.value_or(-1);
  }
  std::uint8_t ResidentByte(std::size_t offset) {
    auto file = pc::StateFile::Open(home.path() + "/resident.bin", layout::kFileSize);
    return file.bytes()[offset];
  }
  // The program that faketime started for the terminal's process.
  static pid_t ChildOf(pid_t parent) {
    std::string task = "/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent);
    pid_t child = 0;
    std::ifstream(task + "/children") >> child;
    return child;
  }
  static bool Ended(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string skip, state;
    return !(stat >> skip >> skip >> state) || state == "Z";
  }

  TemporaryHome home;
  std::string screen;
};

TEST_F(TeloTest, TheDaysMessagesReachTheBlockAndTheListShowsThemAll) {
  const std::string morning = "2026-12-22 10:00:00";
  ASSERT_EQ(RunAt(morning, {Binary("telo"), "add", "10:30", "SMITH", "Call", "the", "depot"}), 0)
      << screen;
  ASSERT_EQ(RunAt(morning, {Binary("telo"), "add", "--date", "2026-12-23", "08:00", "DOE", "x"}), 0)
      << screen;
  ASSERT_EQ(RunAt(morning, {Binary("telo"), "9"}), 0) << screen;
  EXPECT_EQ(ResidentByte(layout::kMessageQueueDay), 22);
  EXPECT_EQ(ResidentByte(layout::kMessageStatus), 1);
  EXPECT_EQ(ResidentByte(layout::kMessageBlockOffset), 30);
  EXPECT_EQ(ResidentByte(layout::kMessageBlockOffset + 1), 10);
  EXPECT_EQ(ResidentByte(layout::kMessageBlockOffset + 15), 0xFF);

  ASSERT_EQ(RunAt(morning, {Binary("telo"), "list"}), 0);
  EXPECT_NE(screen.find("    1  2026-12-22  10:30  SMITH       Call the depot"), std::string::npos)
      << screen;
  EXPECT_NE(screen.find("    2  2026-12-23  08:00  DOE         x"), std::string::npos) << screen;

  ASSERT_NE(RunAt(morning, {Binary("telo"), "add", "7:60", "SMITH", "x"}), 0);
  EXPECT_NE(screen.find("telo: '7:60' is not a time of day"), std::string::npos) << screen;
}

TEST_F(TeloTest, TheResidentWatchMarksMessagesDueAsTheClockReachesThem) {
  const std::string justBefore = "2026-12-22 10:00:58";
  ASSERT_EQ(RunAt(justBefore, {Binary("telo"), "add", "10:01", "SMITH", "soon"}), 0) << screen;
  ASSERT_EQ(RunAt(justBefore, {Binary("telo"), "9"}), 0) << screen;
  ASSERT_EQ(ResidentByte(layout::kMessageStatus), 1);

  PtyTerminal watch;
  watch.Start({kFaketime, justBefore, Binary("kipa"), "resident"}, {"DARO_HOME=" + home.path()});
  EXPECT_TRUE(watch.WaitFor([&] { return ResidentByte(layout::kMessageStatus) == 2; }, 10s))
      << watch.Screen();
  pid_t kipa = ChildOf(watch.pid());
  ASSERT_GT(kipa, 0);
  EXPECT_NE(::getpgid(kipa), ::getpgid(watch.pid()));  // Ctrl+C at the terminal is not for it
  ::kill(kipa, SIGTERM);
  EXPECT_EQ(watch.WaitForExit(), 0) << watch.Screen();
}

TEST_F(TeloTest, TheResidentWatchEndsWithItsParent) {
  PtyTerminal watch;
  watch.Start({kFaketime, "2026-12-22 10:00:00", Binary("kipa"), "resident"},
              {"DARO_HOME=" + home.path()});
  pid_t kipa = 0;
  ASSERT_TRUE(watch.WaitFor([&] { return (kipa = ChildOf(watch.pid())) > 0; }));
  ::kill(watch.pid(), SIGKILL);
  watch.WaitForExit();
  EXPECT_TRUE(watch.WaitFor([&] { return Ended(kipa); }, 5s));
}

// The daily run on a store it cannot read, at the session's cold start: without the day
// recorded the shell would queue it again at once, and the clock would never come. Put right,
// the store reaches the machine at the resident part's next look, on the minute.
TEST_F(TeloTest, ASessionOnAnUnreadableStoreReportsItOnceThenTheClockComesAndStays) {
  std::ofstream(home.path() + "/messages.toml") << "last_record = 1\n[[message]]\nrecord = \n";
  PtyTerminal terminal(25, 200);
  terminal.Start({kFaketime, "2026-12-22 10:00:50", Binary("daro")},
                 {"DARO_HOME=" + home.path(), "DARO_SESSION", "DARO_SOUND=none"});
  ASSERT_TRUE(terminal.WaitForText("Press a key to go on")) << terminal.Screen();
  std::string report = terminal.Screen();
  EXPECT_NE(report.find(home.path() + "/messages.toml:3:"), std::string::npos) << report;
  EXPECT_NE(report.find("TELO 9 at the DOS"), std::string::npos) << report;
  terminal.Pump(300ms);
  EXPECT_FALSE(terminal.AltScreen()) << "the report waits to be read";

  terminal.Send(" ");
  auto clockShown = [&] {
    return terminal.AltScreen() && terminal.Row(25).find("F1 \u25C4") != std::string::npos;
  };
  ASSERT_TRUE(terminal.WaitFor(clockShown)) << terminal.Screen();
  EXPECT_EQ(ResidentByte(layout::kMessageQueueDay), 22);
  EXPECT_EQ(ResidentByte(layout::kMessageStatus), 0);
  EXPECT_FALSE(terminal.WaitFor([&] { return !clockShown(); }, 3s))
      << "the daily run was queued again\n"
      << terminal.Screen();

  std::ofstream(home.path() + "/messages.toml")
      << "last_record = 1\n[[message]]\nrecord = 1\ndate = 2026-12-22\ntime = 09:00:00\n"
         "recipient = 'SMITH'\ntext = 'Call the depot'\n";
  EXPECT_TRUE(terminal.WaitFor([&] { return ResidentByte(layout::kMessageStatus) == 2; }, 75s));
  EXPECT_EQ(ResidentByte(layout::kMessageBlockOffset + 1), 9);
  EXPECT_TRUE(clockShown()) << terminal.Screen();

  terminal.Send("abcde");  // ABCDE through Caps Lock
  ASSERT_TRUE(terminal.WaitForText("F10 Sign-Off")) << terminal.Screen();
  terminal.Send("exit\r");
  EXPECT_EQ(terminal.WaitForExit(), 0) << terminal.Screen();
}

TEST_F(TeloTest, ASecondAddWaitsWhileTheStoreIsLockedAndNoMessageIsLost) {
  // This test holds the lock as a first `telo add` holds it while it changes the store.
  std::optional<telo::StoreLock> first(std::in_place, home.path());
  std::filesystem::path file = telo::StoreFilePath(home.path());
  telo::MessageStore store = telo::ReadStoreFile(file);
  PtyTerminal second;
  second.Start({kFaketime, "2026-12-22 10:00:00", Binary("telo"), "add", "11:00", "DOE", "second"},
               {"DARO_HOME=" + home.path()});
  EXPECT_FALSE(second.WaitForExit(1s).has_value()) << second.Screen();  // it waits
  telo::AddMessage(store, {0, {2026, 12, 22}, {10, 30}, "SMITH", "first"});
  telo::WriteStoreFile(file, store);
  first.reset();

  ASSERT_EQ(second.WaitForExit(), 0) << second.Screen();
  EXPECT_NE(second.Screen().find("Message 2 for DOE"), std::string::npos) << second.Screen();
  store = telo::ReadStoreFile(file);
  ASSERT_EQ(store.messages.size(), 2u);
  EXPECT_EQ(store.messages[0].recipient, "SMITH");
  EXPECT_EQ(store.messages[1].recipient, "DOE");
}

}  // namespace
}  // namespace e2e

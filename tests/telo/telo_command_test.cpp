/*
 * Runs the telo command in-process on a fresh machine home and checks its exit status, its output
 * and error streams, the resident bytes and the store file. The fixture passes in a virtual clock,
 * which tests move between commands to step through a day, and a wait callback that takes notes
 * instead of blocking. Most tests chain several commands on one home, so later expectations depend
 * on the messages and record numbers left by earlier ones.
 */
#include "telo/telo_command.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "hardware/resident_layout.hpp"
#include "kipa/default_home.hpp"
#include "support/test_machine.hpp"
#include "telo/store_file.hpp"
#include "telo/store_lock.hpp"

namespace telo {
namespace {

namespace fs = std::filesystem;
namespace layout = pc::resident;

// A machine home made as `kipa init --default` makes it, on 22 December 2026 at 10:00.
class TeloCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { kipa::CreateDefaultHome(homeDir_, "ABCDE"); }

  // The streams are emptied first, so out_ and err_ hold the last command's output only.
  // waitedAfter_ is not emptied: a test that counts waits over several runs clears it itself.
  int Telo(const std::vector<std::string>& args) {
    out_.str("");
    err_.str("");
    return RunTelo(args, pc::MachineHome(homeDir_), clock_, out_, err_, CountWait());
  }
  // Counts the waits for the reader; what was written before each is kept in waitedAfter_.
  ReaderWait CountWait() {
    return [this](std::ostream&) { waitedAfter_.push_back(err_.str()); };
  }
  // The weekday passed is 2 whatever the day; the clock does not read it and derives its own from
  // the date.
  void At(int hour, int minute, int day = 22) { clock_.Set({2026, 12, day, 2, hour, minute}); }
  std::uint8_t ResidentByte(std::size_t offset) {
    // The home is opened again for each access, so no view of the resident area is held while a
    // command runs.
    return pc::MachineHome(homeDir_).OpenResident().bytes()[offset];
  }
  void SetResidentByte(std::size_t offset, std::uint8_t value) {
    pc::MachineHome(homeDir_).OpenResident().bytes()[offset] = value;
  }
  // Field 0 is the minute, 1 the hour and 12 the low byte of the record number: message 3, due at
  // 10:45, reads 45, 10 and 3.
  std::uint8_t BlockByte(std::size_t k, std::size_t field) {
    return ResidentByte(layout::kMessageBlockOffset + layout::kMessageRecordSize * k + field);
  }
  MessageStore Store() { return ReadStoreFile(StoreFilePath(homeDir_)); }

  // Declared before homeDir_, which is built from its path.
  testing_machine::TemporaryDirectory root_;
  fs::path homeDir_ = root_.path() / "home";
  testing_machine::VirtualClock clock_{{2026, 12, 22, 2, 10, 0, 0, 0}};
  std::ostringstream out_, err_;
  std::vector<std::string> waitedAfter_;
};

TEST_F(TeloCommandTest, TheDailyRefreshListsTodaysMessagesAndRecordsTheDay) {
  ASSERT_EQ(Telo({"add", "--date", "2026-12-23", "08:00", "NEXT", "tomorrow"}), 0);
  ASSERT_EQ(Telo({"add", "11:15", "LATER", "after"}), 0) << err_.str();
  ASSERT_EQ(Telo({"add", "10:45", "SOONER", "before"}), 0);
  ASSERT_EQ(ResidentByte(layout::kMessageQueueDay), 0);  // additions leave the day alone

  At(10, 50);
  ASSERT_EQ(Telo({"9"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "");
  EXPECT_EQ(ResidentByte(layout::kMessageQueueDay), 22);
  // It is 10:50: the first message, due at 10:45, makes the status 2 although the other is still
  // to come at 11:15.
  EXPECT_EQ(ResidentByte(layout::kMessageStatus), 2);
  EXPECT_EQ(BlockByte(0, 1), 10);
  EXPECT_EQ(BlockByte(0, 0), 45);
  // Numbers follow the order of adding, the block follows the due time: SOONER was added third and
  // stands first.
  EXPECT_EQ(BlockByte(0, 12), 3);
  EXPECT_EQ(BlockByte(1, 1), 11);
  // NEXT is due tomorrow, so the list for today ends after two records.
  EXPECT_EQ(BlockByte(2, 0), 0xFF);

  At(7, 0, 23);
  ASSERT_EQ(Telo({"9"}), 0);
  EXPECT_EQ(ResidentByte(layout::kMessageQueueDay), 23);
  // On the 23rd only NEXT is listed; at 07:00 its due time of 08:00 is still ahead, hence pending.
  EXPECT_EQ(ResidentByte(layout::kMessageStatus), 1);
  EXPECT_EQ(BlockByte(0, 12), 1);
  EXPECT_EQ(BlockByte(1, 0), 0xFF);
}

TEST_F(TeloCommandTest, AddAndRemoveShowAtOnceInTheBlockAndTheList) {
  // The command name is taken in capitals too, and 9:30 is stored as 09:30.
  ASSERT_EQ(Telo({"ADD", "9:30", "SMITH", "Call", "the", "depot"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "Message 1 for SMITH is due on 2026-12-22 at 09:30.\n");
  EXPECT_EQ(ResidentByte(layout::kMessageStatus), 2);  // already due at 10:00
  ASSERT_EQ(Telo({"add", "--date", "2027-01-05", "23:59", "J DOE", "Year's", "end"}), 0);
  ASSERT_EQ(Telo({"list"}), 0);
  EXPECT_EQ(out_.str(),
            "    1  2026-12-22  09:30  SMITH       Call the depot\n"
            "    2  2027-01-05  23:59  J DOE       Year's end\n");

  ASSERT_EQ(Telo({"show", "2"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "Message 2 for J DOE, due on 2027-01-05 at 23:59:\nYear's end\n");

  ASSERT_EQ(Telo({"remove", "1"}), 0) << err_.str();
  // Message 2 is still in the store, but it is due in January, so today's block is empty.
  EXPECT_EQ(ResidentByte(layout::kMessageStatus), 0);
  EXPECT_EQ(BlockByte(0, 0), 0xFF);
  EXPECT_NE(Telo({"remove", "1"}), 0);
  EXPECT_NE(err_.str().find("no message with the record number 1"), std::string::npos)
      << err_.str();
  EXPECT_EQ(Telo({"show", "1"}), kExitRefused);
  EXPECT_NE(err_.str().find("no message with the record number 1"), std::string::npos)
      << err_.str();
  // Removing message 1 did not renumber the other, which still answers to 2.
  ASSERT_EQ(Telo({"remove", "2"}), 0);
  ASSERT_EQ(Telo({"list"}), 0);
  EXPECT_EQ(out_.str(), "No messages.\n");
}

TEST_F(TeloCommandTest, BadInputIsRefusedAndNothingIsStored) {
  struct Case {
    std::vector<std::string> args;
    std::string said;
  };
  // Several cases lie just past a limit: a recipient of 11 characters, a text of 71, a date one
  // day before the clock's. 30 February has the right form but does not exist.
  const Case cases[] = {
      {{"add", "25:00", "SMITH", "x"}, "'25:00' is not a time"},
      {{"add", "10:00", "ABCDEFGHIJK", "x"}, "recipient 'ABCDEFGHIJK'"},
      {{"add", "10:00", "SMITH"}, "a time, a recipient and a text"},
      {{"add", "--date", "2026-12-21", "10:00", "SMITH", "x"}, "has passed"},
      {{"add", "--date", "2026-02-30", "10:00", "SMITH", "x"}, "not a date"},
      {{"add", "10:00", "SMITH", std::string(71, 'x')}, "1 to 70"},
      {{"remove", "x1"}, "not a record number"},
      {{"remove", "40000"}, "not 1 to 32767"},
      {{"remove"}, "one record number"},
      {{"show", "1", "2"}, "one record number"},
      {{"show", "0"}, "not 1 to 32767"},
      {{"9", "extra"}, "9: takes no arguments"},
      {{"send"}, "unknown command 'send'"},
      {{}, "usage: telo"},
  };
  for (const Case& c : cases) {
    EXPECT_NE(Telo(c.args), 0) << c.said;
    EXPECT_NE(err_.str().find(c.said), std::string::npos) << err_.str();
  }
  // The cases share one home that starts without a store, so a single accepted message would leave
  // the file behind.
  EXPECT_FALSE(fs::exists(StoreFilePath(homeDir_)));
}

TEST_F(TeloCommandTest, OptionsAsGnuProgramsTakeThem) {
  ASSERT_EQ(Telo({"add", "--date=2026-12-23", "08:00", "NEXT", "tomorrow"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "Message 1 for NEXT is due on 2026-12-23 at 08:00.\n");
  // The `--` ends the options of add, so -5 and --x reach the text as words.
  ASSERT_EQ(Telo({"add", "--date", "2026-12-24", "--", "08:00", "DASH", "-5", "--x"}), 0)
      << err_.str();
  // The words of the text are its own, options or not.
  ASSERT_EQ(Telo({"add", "08:00", "LATE", "--date", "2026-12-25"}), 0) << err_.str();
  ASSERT_EQ(Telo({"show", "--", "2"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "Message 2 for DASH, due on 2026-12-24 at 08:00:\n-5 --x\n");
  // With no option before the time, the message is for today. 08:00 is already past at 10:00 and
  // is still accepted: a passed date is refused, a passed time is not.
  ASSERT_EQ(Telo({"show", "3"}), 0) << err_.str();
  EXPECT_NE(out_.str().find("due on 2026-12-22 at 08:00:\n--date 2026-12-25\n"), std::string::npos)
      << out_.str();

  // Help is found after an operand as well, as in `remove 1 --help`. A `--` before the command
  // ends only telo's own options: list still reads its --help.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string shown;  // what stdout (status 0) or stderr begins with
  } cases[] = {
      {{"--help"}, 0, "usage: telo 9 "},
      {{"add", "--help"}, 0, "usage: telo add [--date YYYY-MM-DD] HH:MM RECIPIENT TEXT...\n"},
      {{"LIST", "-h"}, 0, "usage: telo list "},
      {{"show", "--help"}, 0, "usage: telo show NUMBER "},
      {{"remove", "1", "--help"}, 0, "usage: telo remove NUMBER "},
      {{"9", "--help"}, 0, "usage: telo 9 "},
      {{"--", "list", "--help"}, 0, "usage: telo list "},
      {{"--bogus", "list"}, 2, "telo: unknown option '--bogus'\nusage: telo 9 "},
      {{"add", "--bogus", "08:00", "A", "x"},
       2,
       "telo: add: unknown option '--bogus'\nusage: telo add "},
      {{"add", "--date"}, 2, "telo: add: --date needs a date YYYY-MM-DD\nusage: telo add "},
      {{"list", "--all"}, 2, "telo: list: unknown option '--all'\nusage: telo list "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(Telo(c.args), c.status);
    std::string shown = c.status == 0 ? out_.str() : err_.str();
    EXPECT_TRUE(shown.starts_with(c.shown)) << shown;
    // Help must leave stderr empty, and a refused option must leave stdout empty.
    EXPECT_EQ(c.status == 0 ? err_.str() : out_.str(), "");
  }
}

// Readers wait while a change of the store holds its lock, so that none meets the store in
// the middle of the change; two readers share it.
TEST_F(TeloCommandTest, ReadersWaitForAChangeOfTheStore) {
  ASSERT_EQ(Telo({"add", "11:15", "LATER", "after"}), 0) << err_.str();
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"list"}, {"show", "1"}, {"9"}}) {
    SCOPED_TRACE(args.front());
    // Held through a pointer so that it can be released in mid-scope while the reader thread runs.
    auto changing = std::make_unique<StoreLock>(homeDir_);
    std::atomic<bool> done = false;
    // The thread writes to streams of its own, so it shares none of the fixture's with this
    // thread.
    std::ostringstream out, err;
    std::thread reader([&] {
      RunTelo(args, pc::MachineHome(homeDir_), clock_, out, err, [](std::ostream&) {});
      done = true;
    });
    // Time for a reader that does not wait to finish and set `done`. One that waits stays blocked
    // however long this lasts, so a slow machine does not make the check fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(done);
    // The lock must go before the join: the reader cannot finish while it is held, and the join
    // would never return.
    changing.reset();
    reader.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(err.str(), "");
  }
  // The command below runs on this same thread, so if readers shut each other out, the test would
  // hang there instead of passing.
  StoreLock reading(homeDir_, StoreLock::Access::kShared);
  EXPECT_EQ(Telo({"list"}), 0);  // a second reader does not wait
}

TEST_F(TeloCommandTest, AMissingHomeIsRefusedAndNothingMade) {
  fs::path elsewhere = root_.path() / "none";
  std::ostringstream out, err;
  EXPECT_NE(RunTelo({"9"}, pc::MachineHome(elsewhere), clock_, out, err, CountWait()), 0);
  EXPECT_NE(err.str().find("no machine home at " + elsewhere.string()), std::string::npos)
      << err.str();
  EXPECT_NE(RunTelo({"add", "10:00", "A", "x"}, pc::MachineHome(elsewhere), clock_, out, err,
                    CountWait()),
            0);
  EXPECT_FALSE(fs::exists(elsewhere));
  // Even the daily run asks for no wait here, unlike on a store that it cannot read.
  EXPECT_TRUE(waitedAfter_.empty());
}

// The shell queues the daily run until the day is recorded: a store that cannot be read must
// not keep the clock from ever coming.
TEST_F(TeloCommandTest, ADailyRunOnAnUnreadableStoreRecordsTheDayAndWaitsOnItsReport) {
  struct Case {
    std::string text;
    std::string place;  // file:line[:column] and the reason
  };
  const Case cases[] = {
      {"last_record = 1\n[[message]]\nrecord = 1\ndate = 2026-12-22\ntime = \n",
       "messages.toml:5:8: "},
      {"last_record = 1\n\n[[message]]\nrecord = 'one'\n",
       "messages.toml:3: message 1 has no record"},
  };
  for (const Case& c : cases) {
    std::ofstream(StoreFilePath(homeDir_)) << c.text;
    At(9, 0);
    // The day is put back to the 21st for each case, so the 22 found afterwards can only come from
    // this run.
    SetResidentByte(layout::kMessageQueueDay, 21);
    SetResidentByte(layout::kMessageBlockOffset, 45);  // as an earlier day's message left it
    waitedAfter_.clear();
    EXPECT_EQ(Telo({"9"}), kExitRefused);
    EXPECT_EQ(ResidentByte(layout::kMessageQueueDay), 22);
    EXPECT_EQ(ResidentByte(layout::kMessageStatus), 0);
    EXPECT_EQ(BlockByte(0, 0), 0xFF);  // no earlier day's messages shown as today's
    // An ASSERT, because the next line reads the first element.
    ASSERT_EQ(waitedAfter_.size(), 1u);
    const std::string& report = waitedAfter_[0];
    EXPECT_NE(report.find(StoreFilePath(homeDir_).string() + ":"), std::string::npos) << report;
    EXPECT_NE(report.find(c.place), std::string::npos) << report;
    EXPECT_NE(report.find("TELO 9"), std::string::npos) << report;
    EXPECT_EQ(report, err_.str()) << "all of it before the wait";
  }

  // Put right, the next run takes the store in without a wait.
  std::filesystem::remove(StoreFilePath(homeDir_));
  waitedAfter_.clear();
  // A missing store file counts as an empty store, not as an unreadable one.
  EXPECT_EQ(Telo({"9"}), 0);
  EXPECT_TRUE(waitedAfter_.empty());
  EXPECT_EQ(err_.str(), "");
}

}  // namespace
}  // namespace telo

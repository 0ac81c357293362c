/*
 * Checks that one Record call of the trail reaches both the system log, as a severity and a line
 * of text, and the job log, as a record with the event and its time. A fake sink stands in for the
 * system log in the fixture tests, while the job log writes to a temporary directory. The last
 * test goes the other way and sends a line through the real log sink to a test socket.
 */
#include "audit/sign_event_trail.hpp"

#include <gtest/gtest.h>
#include <syslog.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "support/scoped_environment.hpp"
#include "support/temporary_directory.hpp"
#include "support/test_syslog_socket.hpp"

namespace audit {
namespace {

using pc::SignEventKind;

// Keeps severity and text in the order of the calls, so a test can compare them by index.
class FakeLogSink : public LogSink {
 public:
  void Write(int severity, std::string_view line) override {
    lines.emplace_back(severity, std::string(line));
  }
  std::vector<std::pair<int, std::string>> lines;
};

// Members are built in the order they are declared, so the trail, which takes the other three, has
// to stay last.
class SignEventTrailTest : public ::testing::Test {
 protected:
  testing_machine::TemporaryDirectory directory;
  FakeLogSink sink;
  job_log::JobLog jobs{directory.path() / "jobs"};
  Station station{"/home/ann/.local/share/daro", "1000"};
  SignEventTrail trail{sink, jobs, station};
};

TEST_F(SignEventTrailTest, EachEventGoesToTheSystemLogAndTheJobLog) {
  struct Case {
    pc::SignEvent event;
    int severity;
    const char* line;
  } cases[] = {
      {{SignEventKind::kRefusedCode, 0, 0},
       LOG_NOTICE,
       "refused-code uid=1000 home=/home/ann/.local/share/daro"},
      {{SignEventKind::kSignOn, 3, 0},
       LOG_INFO,
       "sign-on user=3 level=0 uid=1000 home=/home/ann/.local/share/daro"},
      {{SignEventKind::kSignOff, 3, 0},
       LOG_INFO,
       "sign-off user=3 level=0 uid=1000 home=/home/ann/.local/share/daro"},
      {{SignEventKind::kIdleSignOff, 12, 7},
       LOG_INFO,
       "idle-sign-off user=12 level=7 uid=1000 home=/home/ann/.local/share/daro"},
  };
  auto when = std::chrono::system_clock::time_point(std::chrono::seconds(1'798'200'000));
  for (const Case& c : cases) trail.Record(c.event, when);

  // Each index stands for the same case in both logs, so the sizes are asserted before the loop
  // reads by index.
  std::vector<job_log::JobRecord> records = jobs.List();
  ASSERT_EQ(sink.lines.size(), std::size(cases));
  ASSERT_EQ(records.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(sink.lines[i], (std::pair<int, std::string>{cases[i].severity, cases[i].line}));
    EXPECT_EQ(records[i].signEvent, cases[i].event);
    EXPECT_EQ(records[i].started, when);
  }
}

TEST_F(SignEventTrailTest, AJobLogThatCannotBeWrittenIsSaidInTheSystemLog) {
  // The plain file takes the path meant for the folder, which makes the job log fail.
  std::ofstream(directory.path() / "jobs") << "a file where the folder goes";
  trail.Record({SignEventKind::kSignOn, 1, 0});
  // The event's own line still comes first, and the failure adds a second one at error severity.
  ASSERT_EQ(sink.lines.size(), 2u);
  EXPECT_EQ(sink.lines[0].second.rfind("sign-on user=1", 0), 0u);
  EXPECT_EQ(sink.lines[1].first, LOG_ERR);
  EXPECT_EQ(sink.lines[1].second.rfind("job log not written: ", 0), 0u) << sink.lines[1].second;
}

TEST(SystemLogTest, TheTestSocketGetsEachLineWithFacilityAuthprivAndTheProgramName) {
  testing_machine::TemporaryDirectory directory;
  testing_machine::TestSyslogSocket socket(directory.path() / "log");
  testing_machine::ScopedEnvironment environment;
  // The variable has to be set before the log is opened.
  environment.Set(std::string(kTestSocketVariable).c_str(), (directory.path() / "log").c_str());
  std::unique_ptr<LogSink> log = OpenSystemLog();
  log->Write(LOG_NOTICE, "refused-code uid=1000 home=/h");
  // The number in front is facility times 8 plus severity: authpriv is 10 and notice is 5, so 10 *
  // 8 + 5 = 85.
  EXPECT_EQ(socket.Received(), std::vector<std::string>{"<85>daro[" + std::to_string(::getpid()) +
                                                        "]: refused-code uid=1000 home=/h"});
}

}  // namespace
}  // namespace audit

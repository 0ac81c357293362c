/*
 * Checks the job log, a folder of numbered record files, and the texts made from its records.
 * Append writes a record under the next number and drops the oldest beyond the limit; List gives
 * the records without their output, and Read gives one whole. Files planted past the log play the
 * part of damaged, foreign or half-written ones, and a second JobLog or a forked child that of
 * another writer. The last tests cover the text of a program's end and the line kipa prints for a
 * record.
 */
#include "job_log/job_log.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <tuple>

#include "home/private_file.hpp"
#include "kipa/job_line.hpp"
#include "processes/program_end_text.hpp"
#include "support/file_contents.hpp"
#include "support/temporary_directory.hpp"

namespace pc {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_machine::FileMode;

// Builds a record with a fixed start, 2026-12-25 12:00:00.123 UTC, and a fixed run time, so that
// tests can compare exact values. The number is left for Append to give. An end of nullopt means
// that the command was not run.
job_log::JobRecord Job(const std::string& command, std::optional<ProgramEnd> end = ProgramEnd{},
                       std::string output = "") {
  job_log::JobRecord record;
  record.started = std::chrono::system_clock::time_point(1'798'200'000'123ms);
  record.commandText = command;
  record.ran = 1'250ms;
  record.end = end;
  record.output = std::move(output);
  return record;
}

// Reduces a list to its numbers in the order given, so that one comparison checks which records
// are there and how they are sorted.
std::vector<std::uint64_t> Numbers(const std::vector<job_log::JobRecord>& records) {
  std::vector<std::uint64_t> numbers;
  for (const job_log::JobRecord& record : records) numbers.push_back(record.number);
  return numbers;
}

// Puts bytes straight under their final name, past the log's own way of writing; binary mode keeps
// them as they are.
void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

class JobLogTest : public ::testing::Test {
 protected:
  testing_machine::TemporaryDirectory directory;
  MachineHome home{directory.path()};
  // Making a JobLog makes no folder; the first Append does. A test that plants files before any
  // Append has to make the folder itself.
  job_log::JobLog log{job_log::JobLogFolder(home)};
};

TEST_F(JobLogTest, RecordsComeBackAsWrittenUnderNumbersFromOne) {
  EXPECT_TRUE(log.List().empty()) << "no folder yet";
  // The command text and the output are bytes: line ends, NUL, escapes, code page 437.
  std::string output("\x1b[2J\x1b[1;1HTOP\r\n\0\xff\r\n", 15);
  EXPECT_EQ(log.Append(Job("C:\\DARO\\DARO.EXE", ProgramEnd{0, {}}, output)), 1u);
  EXPECT_EQ(log.Append(Job("ECHO \nLoading \xcd\xcd", ProgramEnd{3, {}})), 2u);
  // 139 is 128 + 11, the shell's status for a program that signal 11 ended; the record gives both
  // numbers back.
  EXPECT_EQ(log.Append(Job("CALC", ProgramEnd{139, 11})), 3u);
  EXPECT_EQ(log.Append(Job("PAYROLL", std::nullopt)), 4u);

  std::vector<job_log::JobRecord> list = log.List();
  ASSERT_EQ(Numbers(list), (std::vector<std::uint64_t>{1, 2, 3, 4}));
  EXPECT_EQ(list[1].commandText, "ECHO \nLoading \xcd\xcd");
  EXPECT_EQ(list[0].output, "") << "the list leaves the output out";
  EXPECT_EQ(list[2].end->signal, 11);
  EXPECT_EQ(list[2].end->exitStatus, 139);
  EXPECT_FALSE(list[3].end.has_value());

  std::optional<job_log::JobRecord> first = log.Read(1);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->output, output);
  EXPECT_EQ(first->started, Job("").started);
  EXPECT_EQ(first->ran, 1'250ms);
  EXPECT_EQ(first->end->exitStatus, 0);
  EXPECT_FALSE(log.Read(5));
  // Numbers begin at 1, so 0 names no record.
  EXPECT_FALSE(log.Read(0));

  EXPECT_EQ(FileMode(log.folder()), 0700u);
  EXPECT_EQ(FileMode(log.folder() / "1.job"), 0600u);
}

TEST_F(JobLogTest, TheLogKeepsTheLastJobsAndTheEndOfTheirOutput) {
  // The output is three bytes too long: 4 + (kKeptOutput - 4) + 3. The record loses "los" and
  // begins with the "t", so the cut is exact to the byte and the end is what stays.
  std::string output = "lost" + std::string(job_log::kKeptOutput - 4, 'x') + "END";
  log.Append(Job("LONG", ProgramEnd{}, output));
  EXPECT_EQ(log.Read(1)->output, output.substr(output.size() - job_log::kKeptOutput));

  // With the long job this makes kKeptJobs + 5 records, so 1 to 5 are dropped and 6 is the oldest
  // left.
  for (std::size_t i = 1; i < job_log::kKeptJobs + 5; ++i) log.Append(Job("JOB"));
  std::vector<job_log::JobRecord> list = log.List();
  ASSERT_EQ(list.size(), job_log::kKeptJobs);
  EXPECT_EQ(list.front().number, 6u);
  EXPECT_EQ(list.back().number, job_log::kKeptJobs + 5);
  EXPECT_FALSE(fs::exists(log.folder() / "5.job"));
  EXPECT_EQ(log.Append(Job("NEXT")), job_log::kKeptJobs + 6)
      << "numbers go on after the oldest left";
}

TEST_F(JobLogTest, DamagedAndForeignFilesArePassedOverAndNumbersGoOnAboveThem) {
  log.Append(Job("ONE", ProgramEnd{}, "output"));
  std::string whole = testing_machine::FileContents(log.folder() / "1.job");
  WriteFile(log.folder() / "2.job", whole.substr(0, whole.size() - 1));  // cut short
  WriteFile(log.folder() / "3.job", whole + "more");
  WriteFile(log.folder() / "4.job", "daro job record 1\nstarted x\n");
  WriteFile(log.folder() / "5.job", "");
  // A whole record, but under a name with a leading zero, which is not how the log writes a
  // number; it is not listed as 6.
  WriteFile(log.folder() / "06.job", whole);
  WriteFile(log.folder() / "notes.txt", whole);
  fs::create_directory(log.folder() / "7.job");
  // Opening a named pipe to read waits for a writer, so a log that opened whatever bears a
  // record's name would hang in List or Read.
  ASSERT_EQ(::mkfifo((log.folder() / "8.job").c_str(), 0600), 0);

  EXPECT_EQ(Numbers(log.List()), (std::vector<std::uint64_t>{1}));
  for (std::uint64_t number : {2, 3, 4, 5, 7, 8}) EXPECT_FALSE(log.Read(number)) << number;
  // The name alone takes a number, whatever lies under it: 8.job is a pipe, and still the next
  // record is 9. So an append does not write over a file it cannot read.
  EXPECT_EQ(log.Append(Job("NINE")), 9u);
  EXPECT_EQ(Numbers(log.List()), (std::vector<std::uint64_t>{1, 9}));
}

// Builds a sign record that starts one second after the records of Job(), so the two can be told
// apart by their time. Its command and output stay empty. User and level stay 0 unless given, as
// for a refused code, which belongs to no user.
job_log::JobRecord Sign(SignEventKind kind, int user = 0, int level = 0) {
  job_log::JobRecord record;
  record.started = Job("").started + 1s;
  record.signEvent = SignEvent{kind, user, level};
  return record;
}

// Sign-ons, sign-offs and refused codes are numbered among the jobs, in a layout of their own
// that a reader of jobs alone passes over as a foreign file.
TEST_F(JobLogTest, SignRecordsAreNumberedAmongTheJobsAndComeBackAsWritten) {
  log.Append(Job("BEFORE", ProgramEnd{}, "out"));
  EXPECT_EQ(log.Append(Sign(SignEventKind::kRefusedCode)), 2u);
  EXPECT_EQ(log.Append(Sign(SignEventKind::kSignOn, 24, 9)), 3u);
  log.Append(Job("AFTER"));
  EXPECT_EQ(log.Append(Sign(SignEventKind::kIdleSignOff, 24, 9)), 5u);
  // Compares the whole file, which fixes the layout that records already on disk have. The time is
  // in milliseconds: 1798200000123 from Job() plus 1000.
  EXPECT_EQ(testing_machine::FileContents(log.folder() / "3.job"),
            "daro sign record 1\nat 1798200001123\nevent sign-on\nuser 24\nlevel 9\n");

  std::vector<job_log::JobRecord> list = log.List();
  ASSERT_EQ(Numbers(list), (std::vector<std::uint64_t>{1, 2, 3, 4, 5}));
  EXPECT_FALSE(list[0].signEvent);
  EXPECT_EQ(list[1].signEvent, (SignEvent{SignEventKind::kRefusedCode, 0, 0}));
  EXPECT_EQ(list[2].signEvent, (SignEvent{SignEventKind::kSignOn, 24, 9}));
  EXPECT_EQ(list[2].started, Sign(SignEventKind::kSignOn).started);
  EXPECT_FALSE(list[3].signEvent);
  EXPECT_EQ(list[4].signEvent->kind, SignEventKind::kIdleSignOff);
  std::optional<job_log::JobRecord> read = log.Read(3);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->signEvent, list[2].signEvent);
  EXPECT_EQ(read->commandText, "");
  EXPECT_EQ(log.Read(1)->output, "out");
}

TEST_F(JobLogTest, ADamagedSignRecordIsPassedOver) {
  log.Append(Sign(SignEventKind::kSignOff, 1, 0));
  std::string whole = testing_machine::FileContents(log.folder() / "1.job");
  // Besides the wrong lengths, these hold an event name that does not exist, a user that is no
  // number, and no level line. One bad field is enough to refuse the whole record.
  const std::string damaged[] = {
      whole.substr(0, whole.size() - 1),  // cut short
      whole + "more",
      "daro sign record 1\nat 5\nevent sign-in\nuser 1\nlevel 0\n",
      "daro sign record 1\nat 5\nevent sign-on\nuser x\nlevel 0\n",
      "daro sign record 1\nat 5\nevent sign-on\nuser 1\n",
  };
  // The good record holds number 1, so the damaged ones take 2 to 6.
  std::uint64_t number = 2;
  for (const std::string& bytes : damaged) {
    WriteFile(log.folder() / (std::to_string(number) + ".job"), bytes);
    EXPECT_FALSE(log.Read(number)) << bytes;
    ++number;
  }
  EXPECT_EQ(Numbers(log.List()), (std::vector<std::uint64_t>{1}));
}

TEST_F(JobLogTest, ATemporaryFileLeftByADeadWriterIsRemovedAndALiveOnesKept) {
  MakePrivateFolder(log.folder());
  fs::path stale = WriteTemporaryFile(log.folder(), "half a rec");
  // Neither file is a whole record, so age is what decides: one two hours old is taken for a dead
  // writer's, a fresh one may still be growing.
  fs::last_write_time(stale, fs::file_time_type::clock::now() - 2h);
  fs::path live = WriteTemporaryFile(log.folder(), "being written");
  log.Append(Job("ONE"));
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_EQ(Numbers(log.List()), (std::vector<std::uint64_t>{1}));
}

// A writer killed between writing a record and linking it left the record under its temporary
// name: whole, it joins the log at the next start, in the order the jobs started; cut off, it
// goes.
TEST_F(JobLogTest, ARecordLeftWholeIsLinkedUnderTheNextNumberAndOneCutOffIsRemoved) {
  log.Append(Job("ONE"));
  job_log::JobRecord later = Job("LEFT LATER", ProgramEnd{3, {}}, "its output");
  later.started += 1min;
  // The second log serves only to make the bytes of whole records. There the later job gets number
  // 1 and the earlier one number 2, so neither the old numbers nor the order of writing can give
  // the order expected below; only the start times can.
  job_log::JobLog other{directory.path() / "other"};
  other.Append(later);
  other.Append(Job("LEFT EARLIER"));
  std::string laterBytes = testing_machine::FileContents(other.folder() / "1.job");
  std::string earlierBytes = testing_machine::FileContents(other.folder() / "2.job");
  // All of these are fresh, yet none may be left afterwards: unlike Append, LinkLeftRecords does
  // not spare young files.
  std::vector<fs::path> left = {
      WriteTemporaryFile(log.folder(), laterBytes),
      WriteTemporaryFile(log.folder(), earlierBytes),
      WriteTemporaryFile(log.folder(), laterBytes.substr(0, laterBytes.size() - 1)),
      WriteTemporaryFile(log.folder(), ""),
      log.folder() / (std::string(kTemporaryPrefix) + "linked"),
  };
  // Killed between the link and the removal of the temporary name: the record is in already.
  fs::create_hard_link(log.folder() / "1.job", left.back());

  log.LinkLeftRecords();

  // Three records and not four: the second name of 1.job is removed without its record being added
  // again.
  ASSERT_EQ(Numbers(log.List()), (std::vector<std::uint64_t>{1, 2, 3}));
  EXPECT_EQ(log.Read(1)->commandText, "ONE");
  EXPECT_EQ(log.Read(2)->commandText, "LEFT EARLIER");
  EXPECT_EQ(log.Read(3)->commandText, "LEFT LATER");
  EXPECT_EQ(log.Read(3)->output, "its output");
  EXPECT_EQ(log.Read(3)->end->exitStatus, 3);
  for (const fs::path& file : left) EXPECT_FALSE(fs::exists(file)) << file;
  EXPECT_EQ(FileMode(log.folder() / "3.job"), 0600u);
  EXPECT_EQ(log.Append(Job("NEXT")), 4u);
}

TEST_F(JobLogTest, ALinkedLeftRecordKeepsTheLogToItsLastJobs) {
  for (std::size_t i = 0; i < job_log::kKeptJobs; ++i) log.Append(Job("JOB"));
  std::string bytes = testing_machine::FileContents(log.folder() / "1.job");
  // A copy of record 1 joins as number kKeptJobs + 1. That is one too many, so linking has to drop
  // the oldest just as Append does.
  WriteTemporaryFile(log.folder(), bytes);
  log.LinkLeftRecords();
  std::vector<job_log::JobRecord> list = log.List();
  ASSERT_EQ(list.size(), job_log::kKeptJobs);
  EXPECT_EQ(list.front().number, 2u);
  EXPECT_EQ(list.back().number, job_log::kKeptJobs + 1);
}

TEST_F(JobLogTest, AnAppendThatCannotWriteThrowsAndChangesNothing) {
  // A plain file where the folder should be makes both writing and reading fail, whoever runs the
  // test, even a user whom file modes do not stop.
  WriteFile(log.folder(), "not a folder");
  EXPECT_THROW(log.Append(Job("ONE")), std::system_error);
  EXPECT_EQ(testing_machine::FileContents(log.folder()), "not a folder");
  // A missing folder is an empty log, but a path that is there and cannot be listed is an error.
  EXPECT_THROW(log.List(), std::system_error) << "a log that cannot be read is said so";
}

// A log keeps what it knows of the folder between appends; what another writer did since is
// seen all the same.
TEST_F(JobLogTest, AnotherWritersRecordsAreSeenByALogThatAppendedBefore) {
  log.Append(Job("MINE"));
  // Shares nothing with the first log but the folder, as a log in another process would.
  job_log::JobLog other{log.folder()};
  EXPECT_EQ(other.Append(Job("THEIRS")), 2u);
  EXPECT_EQ(other.Append(Job("THEIRS")), 3u);
  EXPECT_EQ(log.Append(Job("MINE")), 4u) << "the numbers another writer took are passed";

  // Brings the records up to number kKeptJobs, all but two of them written by the other log. The
  // two appends that follow make kKeptJobs + 2, so records 1 and 2 have to go and 3 is the oldest.
  for (std::size_t i = 4; i < job_log::kKeptJobs; ++i) other.Append(Job("THEIRS"));
  EXPECT_EQ(log.Append(Job("MINE")), job_log::kKeptJobs + 1);
  EXPECT_EQ(log.Append(Job("MINE")), job_log::kKeptJobs + 2);
  std::vector<job_log::JobRecord> list = log.List();
  ASSERT_EQ(list.size(), job_log::kKeptJobs) << "the log stays bounded whoever writes";
  EXPECT_EQ(list.front().number, 3u);

  fs::remove_all(log.folder());
  // With the files gone the next number can come only from what this log remembers; a new JobLog
  // on a missing folder begins at 1.
  EXPECT_EQ(log.Append(Job("AFTER")), job_log::kKeptJobs + 3)
      << "a folder removed under a log is made again, and its numbers go on";
  EXPECT_EQ(Numbers(log.List()), (std::vector<std::uint64_t>{job_log::kKeptJobs + 3}));
}

TEST_F(JobLogTest, WritersAtOnceNeverShareANumber) {
  constexpr int kWriters = 3, kEach = 20;
  std::vector<pid_t> writers;
  for (int i = 0; i < kWriters; ++i) {
    // Each child gets its own copy of a log that has not appended yet, so all start from the same
    // knowledge, with no folder made, and compete for the same numbers.
    pid_t child = ::fork();
    if (child == 0) {
      for (int j = 0; j < kEach; ++j) log.Append(Job("W" + std::to_string(i)));
      ::_exit(0);
    }
    writers.push_back(child);
  }
  for (pid_t writer : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    // A status of 0 means that the child reached its _exit(0) and no signal ended it.
    EXPECT_EQ(status, 0);
  }
  // The list has to be exactly 1 to 60, with no gap and none twice. This needs kKeptJobs to be at
  // least 60, or the oldest would be dropped.
  std::vector<std::uint64_t> expected;
  for (std::uint64_t n = 1; n <= kWriters * kEach; ++n) expected.push_back(n);
  EXPECT_EQ(Numbers(log.List()), expected);
}

TEST(ProgramEndTextTest, ReadsBackWhatItWritesAndNothingElse) {
  // The lowest and the highest exit status, and a death by signal 9, where 137 is 128 + 9 and both
  // numbers must come back.
  for (ProgramEnd end : {ProgramEnd{0, {}}, ProgramEnd{255, {}}, ProgramEnd{137, 9}}) {
    std::optional<ProgramEnd> back = ParseProgramEndText(ProgramEndText(end));
    ASSERT_TRUE(back) << ProgramEndText(end);
    EXPECT_EQ(std::tie(back->exitStatus, back->signal), std::tie(end.exitStatus, end.signal));
  }
  // Refused are a missing number, one out of range (a status ends at 255, a signal begins at 1),
  // anything after the number, and an unknown word.
  for (const char* bad : {"", "exit", "exit ", "exit 256", "exit -1", "exit 3 ", "signal 0",
                          "signal 11x", "ended 3"}) {
    EXPECT_FALSE(ParseProgramEndText(bad)) << bad;
  }
}

// Start times in UTC, whatever the machine's zone.
class JobLineTest : public ::testing::Test {
 protected:
  // Local time follows TZ only after tzset has read it, so both the change here and the return in
  // TearDown call it.
  void SetUp() override {
    if (const char* zone = std::getenv("TZ")) savedZone = zone;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
  void TearDown() override {
    if (savedZone) {
      ::setenv("TZ", savedZone->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  // Empty when TZ was not set; TearDown then unsets it again instead of giving it a value.
  std::optional<std::string> savedZone;
};

TEST_F(JobLineTest, ALineHoldsNumberStartDurationStatusAndCommand) {
  job_log::JobRecord record = Job("C:\\UTIL\\CALC.EXE \xcd\n7", ProgramEnd{139, 11});
  record.number = 3;
  // 1250 ms shows as 1.2s, cut and not rounded. The command is drawn in code page 437, where byte
  // CD is ═ and the line feed is ◙, so a command with a line end still fills a single line.
  EXPECT_EQ(kipa::FormatJobLine(record),
            "    3  2026-12-25 12:00:00      1.2s  signal 11  C:\\UTIL\\CALC.EXE ═◙7");
  EXPECT_EQ(kipa::JobListHeader().find("Command"), kipa::FormatJobLine(record).find("C:"));
  // The durations are set flush right: the end of "Ran", three characters on, has to meet the end
  // of "1.2s", four characters on.
  EXPECT_EQ(kipa::JobListHeader().find("Ran") + 3, kipa::FormatJobLine(record).find("1.2s") + 4);

  // Durations are cut at every step, so 59'999 ms is still 59.9s. From one minute on they show
  // minutes and seconds, from one hour on hours too: 3'723'000 ms is 3600 + 120 + 3 seconds, or
  // 1:02:03.
  struct Case {
    std::optional<ProgramEnd> end;
    std::chrono::milliseconds ran;
    const char* status;
    const char* duration;
  } cases[] = {
      {ProgramEnd{0, {}}, 0ms, "0", "0.0s"},
      {ProgramEnd{3, {}}, 59'999ms, "3", "59.9s"},
      {std::nullopt, 60'000ms, "not run", "1:00"},
      {ProgramEnd{1, {}}, 3'599'999ms, "1", "59:59"},
      {ProgramEnd{130, 2}, 3'723'000ms, "signal 2", "1:02:03"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kipa::JobStatusText(c.end), c.status);
    EXPECT_EQ(kipa::JobDurationText(c.ran), c.duration);
  }
}

TEST_F(JobLineTest, ASignRecordTakesTheCommandsPlaceAfterAStar) {
  struct Case {
    SignEventKind kind;
    const char* text;
  } cases[] = {
      {SignEventKind::kSignOn, "* user 2 (level 5) signed on"},
      {SignEventKind::kSignOff, "* user 2 (level 5) signed off by key"},
      {SignEventKind::kIdleSignOff, "* user 2 (level 5) signed off by idle time"},
      {SignEventKind::kRefusedCode, "* sign-on code refused"},
  };
  for (const Case& c : cases) {
    // The refused code gets a user and a level here as well, and its text has to leave them out.
    job_log::JobRecord record = Sign(c.kind, 2, 5);
    record.number = 14;
    // A sign record has no run time and no status, so a dash stands in each of those columns; the
    // second 01 comes from Sign().
    EXPECT_EQ(kipa::FormatJobLine(record),
              std::string("   14  2026-12-25 12:00:01         -  -          ") + c.text);
  }
}

}  // namespace
}  // namespace pc

// The devices CON, NUL, PRN, LPTn, AUX and COMn as the command processor meets them: in every
// directory, with any extension, never a host file.

#include <gmock/gmock.h>
#include <signal.h>
#include <sys/resource.h>

#include "hardware/dos_device.hpp"
#include "processor_fixture.hpp"

namespace testing_machine {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class DosDevicesTest : public ProcessorTest {
 protected:
  void SetUp() override {
    // Making this file also creates the UTIL directory, which the device paths below need: a
    // device in a missing directory is refused.
    MakeFile(kC, "UTIL/TELO.EXE", "");
    MakeFile(kC, "F.TXT", "file text\r\n");
  }

  // Host entries below drive C whose names are a device's.
  std::vector<std::string> DeviceNamedHostFiles() {
    // Walks the whole tree below drive C, so a device name that slipped through as a real file is
    // found in whatever directory it landed.
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Host(kC, ""))) {
      std::string name = entry.path().filename().string();
      if (pc::DeviceNamed(name)) found.push_back(name);
    }
    return found;
  }

  // A printer: a host script that keeps what it is given, and exits with `status`.
  void InstallPrinter(int status = 0) {
    // The script and its output lie beside the host directory of drive C, not in it, so they do
    // not turn up as files of the drive.
    printed_ = Host(kC, "") / ".." / "printed.txt";
    std::filesystem::path script = Host(kC, "") / ".." / "printer.sh";
    // The script appends its input before it exits, so even a failing printer leaves a record and
    // repeated starts add up in the file.
    std::ofstream(script) << "#!/bin/sh\ncat >> '" << printed_.string() << "'\nexit " << status
                          << "\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    state_.printer = script.string() + " -x";
  }
  std::string Printed() {
    // The marker sets a printer that was never started apart from one that was started and given
    // no text.
    return std::filesystem::exists(printed_) ? FileContents(printed_) : "<nothing>";
  }

  std::filesystem::path printed_;
};

constexpr std::string_view kWriteFault =
    "\r\nWrite fault error writing device PRN\r\nAbort, Retry, Ignore? ";

TEST_F(DosDevicesTest, DevicesInEveryDirectoryWithAnyExtension) {
  struct Case {
    std::string_view line;
    std::string_view keys;  // the answers to Abort, Retry, Ignore
    std::string_view shown;
  };
  // The keys answer the prompts in turn and are echoed in capitals. R repeats the operation, so
  // "ri" shows the fault twice; a key that is no option is passed over, as the x in "xa" is; and
  // when no keys are left the answer is A, as in the COM3 row. The rows run in order on one drive,
  // so F.TXT has to come through the REN and COPY rows unharmed.
  const Case cases[] = {
      {"ECHO x > NUL", "", ""},
      {"ECHO x > C:\\UTIL\\NUL.TXT", "", ""},
      {"ECHO x > C:\\NODIR\\NUL", "", "File creation error\r\n"},
      {"ECHO x> CON", "", "x\r\n"},
      {"ECHO x>C:\\UTIL\\con:", "", "x\r\n"},
      {"ECHO x > PRN", "A",
       "\r\nWrite fault error writing device PRN\r\nAbort, Retry, Ignore? A\r\n"},
      {"ECHO x > LPT1.LST", "ri",
       "\r\nWrite fault error writing device LPT1\r\nAbort, Retry, Ignore? R\r\n"
       "\r\nWrite fault error writing device LPT1\r\nAbort, Retry, Ignore? I\r\n"},
      {"ECHO x > AUX", "xa",
       "\r\nNot ready error writing device AUX\r\nAbort, Retry, Ignore? A\r\n"},
      {"ECHO x > \\UTIL\\COM3", "",
       "\r\nNot ready error writing device COM3\r\nAbort, Retry, Ignore? A\r\n"},
      {"TYPE NUL", "", ""},
      {"TYPE C:\\UTIL\\LPT3", "", ""},
      {"TYPE COM1", "i", "\r\nNot ready error reading device COM1\r\nAbort, Retry, Ignore? I\r\n"},
      {"COPY F.TXT NUL", "", "        1 File(s) copied\r\n"},
      {"COPY F.TXT CON", "", "file text\r\n        1 File(s) copied\r\n"},
      {"COPY NUL EMPTY.TXT", "", "        1 File(s) copied\r\n"},
      {"COPY F.TXT PRN.TXT", "a",
       std::string_view("\r\nWrite fault error writing device PRN\r\nAbort, Retry, "
                        "Ignore? A\r\n        0 File(s) copied\r\n")},
      {"COPY F.TXT PRN > NUL", "a",
       "\r\nWrite fault error writing device PRN\r\nAbort, Retry, Ignore? A\r\n"},
      {"TYPE AUX > C:\\UTIL\\OUT.TXT", "i",
       "\r\nNot ready error reading device AUX\r\nAbort, Retry, Ignore? I\r\n"},
      {"COPY CON", "", "File cannot be copied onto itself\r\n        0 File(s) copied\r\n"},
      {"MD CON", "", "Unable to create directory\r\n"},
      {"MD \\UTIL\\LPT2.DIR", "", "Unable to create directory\r\n"},
      {"RD NUL", "", "Invalid path, not directory, or directory not empty\r\n"},
      {"DEL C:\\UTIL\\AUX", "", "File not found\r\n"},
      {"REN F.TXT PRN", "", "Duplicate file name or File not found\r\n"},
      {"IF EXIST NUL ECHO yes", "", "yes\r\n"},
      {"IF EXIST C:\\UTIL\\NUL ECHO yes", "", "yes\r\n"},
      {"IF EXIST C:\\NODIR\\NUL ECHO yes", "", ""},
  };
  for (const auto& [line, keys, shown] : cases) {
    console_.keys = keys;
    EXPECT_EQ(Run(line), shown) << line;
  }
  EXPECT_EQ(Content(kC, "EMPTY.TXT"), "");
  EXPECT_EQ(Content(kC, "F.TXT"), "file text\r\n");
  // None of the redirections, copies or MD commands above may have made a host file under a
  // device's name.
  EXPECT_EQ(DeviceNamedHostFiles(), std::vector<std::string>{});
}

TEST_F(DosDevicesTest, AHostFileWithADevicesNameIsNotSeen) {
  // Such files can be put there from the host side. The device must still win, and the redirection
  // to NUL below must leave the host file's contents alone.
  MakeFile(kC, "NUL", "secret");
  MakeFile(kC, "UTIL/con.txt", "secret");
  EXPECT_EQ(Run("TYPE NUL"), "");
  EXPECT_THAT(Run("DIR"), Not(HasSubstr("NUL")));
  EXPECT_THAT(Run("DIR C:\\UTIL"), Not(HasSubstr("CON")));
  EXPECT_EQ(Run("ECHO x > NUL"), "");
  EXPECT_EQ(FileContents(Host(kC, "NUL")), "secret");
}

TEST_F(DosDevicesTest, ConsoleIsReadUpToCtrlZ) {
  // Ctrl-Z ends the input in the middle of a line, so the file stops after "second" without a CR
  // LF, and the third line is not copied. In the TYPE below, the input ends when the lines run
  // out.
  console_.lines = {"first", "second\x1Arest", "never"};
  EXPECT_EQ(Run("COPY CON LIST.TXT"), "        1 File(s) copied\r\n");
  EXPECT_EQ(Content(kC, "LIST.TXT"), "first\r\nsecond");
  console_.lines = {"typed"};
  EXPECT_EQ(Run("TYPE CON"), "typed\r\n");
}

TEST_F(DosDevicesTest, PrinterGetsTheTextWhenTheOutputEnds) {
  InstallPrinter();
  EXPECT_EQ(Run("ECHO hello> PRN"), "");
  // NUL counts as a file copied although it adds no text, and LPT2 goes to the same printer as
  // PRN.
  EXPECT_EQ(Run("COPY F.TXT+NUL C:\\UTIL\\LPT2.TXT"), "        2 File(s) copied\r\n");
  EXPECT_EQ(Printed(), "hello\r\nfile text\r\n");
  EXPECT_EQ(Run("TYPE NUL > PRN"), "");  // nothing written: nothing printed
  EXPECT_EQ(Printed(), "hello\r\nfile text\r\n");
}

TEST_F(DosDevicesTest, PrinterThatFailsIsAWriteFaultAndRetryPrintsAgain) {
  InstallPrinter(1);
  // This comes first because the printer would fail if it were started: no fault and no record
  // show that empty output does not reach it.
  EXPECT_EQ(Run("TYPE NUL > PRN"), "");  // nothing written: the printer is not started at all
  EXPECT_EQ(Printed(), "<nothing>");
  // The first attempt and the retry each hand over the full text before the exit status of 1 is
  // seen, so the page is recorded twice.
  console_.keys = "ra";
  EXPECT_EQ(Run("ECHO page> PRN"),
            std::string(kWriteFault) + "R\r\n" + std::string(kWriteFault) + "A\r\n");
  EXPECT_EQ(Printed(), "page\r\npage\r\n");
  EXPECT_EQ(state_.errorLevel, 1);
}

// Writes beyond a few bytes fail as they do on a full disk (the file-size limit gives EFBIG
// where a full disk gives ENOSPC; both are a full disk to DOS).
class FullDisk {
 public:
  explicit FullDisk(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limit = saved_;
    // Lowers the soft limit and leaves the hard one as it was, because an ordinary process may
    // raise its soft limit again but not its hard one.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the code under test can report.
    savedSignal_ = ::signal(SIGXFSZ, SIG_IGN);
  }
  ~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, savedSignal_);
  }

 private:
  rlimit saved_{};
  sighandler_t savedSignal_;
};

TEST_F(DosDevicesTest, WritesThatFailAreReportedAndTakenBack) {
  MakeFile(kC, "LOG.TXT", "ab");
  struct Case {
    std::string_view line;
    std::string_view shown;
  };
  const Case cases[] = {
      {"ECHO hello there > C:\\E.TXT", "Insufficient disk space\r\n"},
      {"ECHO hello there >> LOG.TXT", "Insufficient disk space\r\n"},
      {"COPY CON NEW.TXT", "Insufficient disk space\r\n        0 File(s) copied\r\n"},
      {"COPY F.TXT G.TXT", "Insufficient disk space\r\n        0 File(s) copied\r\n"},
  };
  for (const auto& [line, shown] : cases) {
    // Reset for each row, so that the 1 expected below comes from this command and not from the
    // one before.
    state_.errorLevel = 0;
    console_.lines = {"a line longer than the disk"};
    std::string output;
    {
      // The limit applies to the whole process, so the inner block lifts it before the checks
      // below run. LOG.TXT already holds two of the four bytes: part of the appended text could
      // still fit, and it has to be taken back to leave "ab".
      FullDisk full(4);
      output = Run(line);
    }
    EXPECT_EQ(output, shown) << line;
    EXPECT_EQ(state_.errorLevel, 1) << line;
  }
  // A file that the failed command had begun must be gone, not left behind with its first few
  // bytes.
  EXPECT_FALSE(std::filesystem::exists(Host(kC, "E.TXT")));
  EXPECT_FALSE(std::filesystem::exists(Host(kC, "NEW.TXT")));
  EXPECT_FALSE(std::filesystem::exists(Host(kC, "G.TXT")));
  EXPECT_EQ(Content(kC, "LOG.TXT"), "ab");
}

}  // namespace
}  // namespace testing_machine

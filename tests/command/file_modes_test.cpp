// What the command processor makes on a drive has one mode whatever the umask it was started
// under: files 0644, directories 0755. A file that is there already keeps its own, but a file
// it writes is never a program of the host: it loses its execute bits.

#include <filesystem>

#include "processor_fixture.hpp"
#include "support/scoped_umask.hpp"
#include "support/temporary_directory.hpp"

namespace testing_machine {
namespace {

using FileModesTest = ProcessorTest;

TEST_F(FileModesTest, FilesAndDirectoriesMadeOnADriveHaveFixedModes) {
  MakeFile(kC, "F.TXT", "file text\r\n");
  struct Case {
    const char* line;
    const char* made;  // below drive C:
    unsigned mode;
  } cases[] = {
      {"MD C:\\NEWD", "NEWD", 0755},
      {"COPY C:\\F.TXT C:\\COPY.TXT", "COPY.TXT", 0644},
      {"COPY C:\\F.TXT+C:\\F.TXT C:\\BOTH.TXT", "BOTH.TXT", 0644},
      {"ECHO x > C:\\OUT.TXT", "OUT.TXT", 0644},
      {"ECHO x >> C:\\MORE.TXT", "MORE.TXT", 0644},
      {"COPY CON C:\\TYPED.TXT", "TYPED.TXT", 0644},
  };
  for (mode_t mask : {mode_t{0}, mode_t{077}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.line) + " under umask " + std::to_string(mask));
      std::filesystem::remove(Host(kC, c.made));
      console_.lines = {"typed\x1A"};
      {
        ScopedUmask umask(mask);
        Run(c.line);
      }
      ASSERT_TRUE(std::filesystem::exists(Host(kC, c.made))) << console_.output;
      EXPECT_EQ(FileMode(Host(kC, c.made)), c.mode);
    }
  }
}

TEST_F(FileModesTest, AFileWrittenAgainKeepsItsMode) {
  std::filesystem::path kept = MakeFile(kC, "KEPT.TXT", "old");
  std::filesystem::permissions(
      kept, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  MakeFile(kC, "F.TXT", "file text\r\n");
  ScopedUmask umask(0);
  for (const char* line :
       {"ECHO x > C:\\KEPT.TXT", "ECHO x >> C:\\KEPT.TXT", "COPY C:\\F.TXT C:\\KEPT.TXT"}) {
    Run(line);
    EXPECT_EQ(FileMode(kept), 0600u) << line;
  }
  EXPECT_EQ(Content(kC, "KEPT.TXT"), "file text\r\n");
}

// An operator cannot make a host program: an executable written by a DOS command (emptied,
// appended to, copied over) keeps its read and write bits and loses its execute bits.
TEST_F(FileModesTest, AProgramWrittenByADosCommandIsNoLongerExecutable) {
  MakeFile(kC, "F.TXT", "file text\r\n");
  std::filesystem::path program = MakeFile(kC, "UTIL/PROG.EXE", "#!/bin/sh\n");
  std::filesystem::permissions(program, std::filesystem::perms(0755));
  struct Case {
    const char* line;
    const char* written;  // below drive C:
    unsigned before, after;
  } cases[] = {
      {"ECHO x > C:\\UTIL\\X.EXE", "UTIL/X.EXE", 0755, 0644},
      {"ECHO x >> C:\\UTIL\\X.EXE", "UTIL/X.EXE", 0755, 0644},
      {"ECHO x > C:\\UTIL\\X.EXE", "UTIL/X.EXE", 0750, 0640},
      {"ECHO x >> C:\\UTIL\\X.EXE", "UTIL/X.EXE", 0700, 0600},
      {"COPY C:\\F.TXT C:\\UTIL\\X.EXE", "UTIL/X.EXE", 0755, 0644},
      {"COPY C:\\F.TXT+C:\\F.TXT C:\\UTIL\\X.EXE", "UTIL/X.EXE", 0775, 0664},
      {"COPY CON C:\\UTIL\\X.EXE", "UTIL/X.EXE", 0755, 0644},
      {"COPY C:\\UTIL\\PROG.EXE C:\\NEW.EXE", "NEW.EXE", 0, 0644},  // 0: made by the copy
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::filesystem::path written = Host(kC, c.written);
    std::filesystem::remove(written);
    if (c.before != 0) {
      MakeFile(kC, c.written, "#!/bin/sh\n");
      std::filesystem::permissions(written, std::filesystem::perms(c.before));
    }
    console_.lines = {"typed\x1A"};
    Run(c.line);
    EXPECT_EQ(FileMode(written), c.after) << console_.output;
  }
  EXPECT_EQ(FileMode(program), 0755u) << "a program only read keeps its mode";
}

}  // namespace
}  // namespace testing_machine

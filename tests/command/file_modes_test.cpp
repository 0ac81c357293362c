// What the command processor makes on a drive has one mode whatever the umask it was started
// under: files 0644, directories 0755. A file that is there already keeps its own.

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

}  // namespace
}  // namespace testing_machine

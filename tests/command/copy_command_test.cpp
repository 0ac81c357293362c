/*
 * Runs COPY through the internal command fixture and compares its messages with the files found on
 * the host behind the drives. The tests go from one source and one target, over wildcards and
 * joined sources, to copies that must be refused. Where data could be lost, the file is read again
 * afterwards, since a message alone does not show that it survived.
 */
#include "command/internal_command_fixture.hpp"

namespace testing_machine {
namespace {

using CopyCommandTest = InternalCommandTest;

TEST_F(CopyCommandTest, CopiesToAFileADirectoryOrADrive) {
  // The byte after Ctrl+Z (\x1a) would be missing if COPY stopped there, and the old date shows
  // that the copy takes the source's time.
  SetTime(MakeFile(kA, "LETTER.TXT", "Dear\x1a\x01"), 1990, 5, 4, 8, 0);
  std::filesystem::create_directories(Host(kC, "DATA"));
  struct Case {
    const char* tail;
    int drive;
    const char* copy;
  } cases[] = {
      {" A:LETTER.TXT C:\\DATA\\NOTE.TXT", kC, "DATA/NOTE.TXT"},
      {" a:letter.txt \\data", kC, "DATA/LETTER.TXT"},
      {" A:\\LETTER.TXT B:", kB, "LETTER.TXT"},
      {" A:LETTER.TXT", kC, "LETTER.TXT"},  // to the current directory
      {" A:LETTER.TXT/B C:\\DATA\\", kC, "DATA/LETTER.TXT"},
  };
  for (const Case& c : cases) {
    // Two cases write DATA/LETTER.TXT, so an earlier copy must not stand in for the new one.
    std::filesystem::remove(Host(c.drive, c.copy));
    EXPECT_EQ(Run("COPY", c.tail), "        1 File(s) copied\r\n") << c.tail;
    EXPECT_EQ(Content(c.drive, c.copy), "Dear\x1a\x01") << c.tail;  // byte for byte
    EXPECT_EQ(std::filesystem::last_write_time(Host(c.drive, c.copy)),
              std::filesystem::last_write_time(Host(kA, "LETTER.TXT")))
        << c.tail;
  }
}

TEST_F(CopyCommandTest, WildcardsShowEachFileAndNameTheCopies) {
  MakeFile(kA, "ONE.TXT", "1");
  MakeFile(kA, "TWO.TXT", "2");
  MakeFile(kA, "THREE.DOC", "3");
  // The * in the destination takes the source's name: ONE.TXT becomes ONE.BAK. THREE.DOC does not
  // match and stays behind.
  EXPECT_EQ(Run("COPY", " A:*.TXT B:*.BAK"),
            "A:ONE.TXT\r\nA:TWO.TXT\r\n        2 File(s) copied\r\n");
  EXPECT_EQ(Content(kB, "ONE.BAK"), "1");
  EXPECT_EQ(Content(kB, "TWO.BAK"), "2");
  EXPECT_FALSE(Exists(kB, "THREE.BAK"));

  // A directory as the source means its files, in order of name and not as they were made: THREE
  // before TWO.
  EXPECT_EQ(Run("COPY", " A:\\ C:"),
            "A:\\ONE.TXT\r\nA:\\THREE.DOC\r\nA:\\TWO.TXT\r\n        3 File(s) copied\r\n");
  EXPECT_TRUE(Exists(kC, "THREE.DOC"));
}

TEST_F(CopyCommandTest, SeveralSourcesIntoOneFileAreJoined) {
  MakeFile(kC, "A.TXT", "alpha ");
  MakeFile(kC, "B.TXT", "beta ");
  MakeFile(kC, "OLD.LOG", "old");
  EXPECT_EQ(Run("COPY", " A.TXT+B.TXT OLD.LOG"), "A.TXT\r\nB.TXT\r\n        1 File(s) copied\r\n");
  EXPECT_EQ(Content(kC, "OLD.LOG"), "alpha beta ");

  std::filesystem::create_directories(Host(kC, "ALL"));
  // A pattern with a plain file name as the destination joins too; two files are read, but the
  // result is one file, so the count is 1.
  EXPECT_EQ(Run("COPY", " *.TXT ALL\\BOTH.TXT"), "A.TXT\r\nB.TXT\r\n        1 File(s) copied\r\n");
  EXPECT_EQ(Content(kC, "ALL/BOTH.TXT"), "alpha beta ");

  // A later source as the destination would be overwritten before it is read.
  EXPECT_EQ(Run("COPY", " *.TXT B.TXT"),
            "Content of destination lost before copy\r\n        0 File(s) copied\r\n");
  EXPECT_EQ(Content(kC, "B.TXT"), "beta ");

  // Joining into the first source adds to it; no destination means the first source.
  EXPECT_EQ(Run("COPY", " A.TXT + B.TXT"), "A.TXT\r\nB.TXT\r\n        1 File(s) copied\r\n");
  EXPECT_EQ(Content(kC, "A.TXT"), "alpha beta ");
}

TEST_F(CopyCommandTest, NothingIsLostWhenACopyCannotBeMade) {
  MakeFile(kC, "KEEP.TXT", "precious");
  std::filesystem::create_directories(Host(kC, "SUB"));
  // With SUB current, KEEP.TXT needs its backslash to be found in the root, while NONE.TXT is
  // looked for in SUB.
  ASSERT_FALSE(state_.drives.ChangeDirectory(kC, "SUB"));
  // Wrong parameters or switches give no count line; the other failures end with 0 files copied.
  // One case succeeds, the copy into SUB, and must leave its source as it was.
  struct Case {
    const char* tail;
    const char* output;
  } cases[] = {
      {" \\KEEP.TXT \\keep.txt",
       "File cannot be copied onto itself\r\n        0 File(s) copied\r\n"},
      {" \\KEEP.TXT C:\\", "File cannot be copied onto itself\r\n        0 File(s) copied\r\n"},
      {" \\*.TXT \\", "File cannot be copied onto itself\r\n        0 File(s) copied\r\n"},
      {" NONE.TXT \\X.TXT", "File not found\r\n        0 File(s) copied\r\n"},
      {" \\KEEP.TXT \\NODIR\\X.TXT", "Path not found\r\n        0 File(s) copied\r\n"},
      {" \\KEEP.TXT \\SUB", "        1 File(s) copied\r\n"},
      {" \\KEEP.TXT Q:", "Invalid drive specification\r\n        0 File(s) copied\r\n"},
      {" Q:X.TXT", "Invalid drive specification\r\n        0 File(s) copied\r\n"},
      {" \\KEEP.TXT A: B:", "Invalid number of parameters\r\n"},
      {"", "Invalid number of parameters\r\n"},
      {" \\KEEP.TXT /Q", "Invalid switch - /Q\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run("COPY", c.tail), c.output) << c.tail;
  EXPECT_EQ(Content(kC, "KEEP.TXT"), "precious");
}

TEST_F(CopyCommandTest, AProtectedOrMissingMediumIsReported) {
  MakeFile(kC, "X.TXT", "x");
  Protect(kA);
  EXPECT_EQ(Run("COPY", " X.TXT A:"),
            "Write protect error writing drive A\r\n        0 File(s) copied\r\n");
  // The refused copy must not leave an empty file behind.
  EXPECT_FALSE(Exists(kA, "X.TXT"));

  state_.drives.Mount(kB, std::nullopt);
  EXPECT_EQ(Run("COPY", " B:*.* C:"),
            "Not ready error reading drive B\r\n        0 File(s) copied\r\n");
}

}  // namespace
}  // namespace testing_machine

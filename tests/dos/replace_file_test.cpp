/*
 * Checks how files are replaced, rewritten in place and renamed by DOS name, with the host's view
 * of the QUEUE directory as the witness. SetUp leaves a single lower-case file there, so one
 * directory entry afterwards shows that the new text took over the old host name and no helper
 * file stayed behind. A replace gives the name a new file and leaves the old one to its readers; a
 * rewrite keeps the inode and does not touch the directory.
 */
#include "dos/replace_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "dos/dos_file.hpp"
#include "dos/run_error.hpp"
#include "support/file_contents.hpp"
#include "support/scoped_umask.hpp"
#include "support/temporary_directory.hpp"
#include "support/test_machine.hpp"

namespace dos {
namespace {

using testing_machine::FileContents;
using testing_machine::RunErrorOf;

namespace fs = std::filesystem;

class ReplaceFileTest : public ::testing::Test {
 protected:
  // The old text is longer than "new", so a write that failed to cut the file would show a tail of
  // it.
  void SetUp() override {
    fs::create_directories(Queue());
    std::ofstream(Queue() / "jobq.bat", std::ios::binary) << "the old batch, longer than the new";
  }
  fs::path Queue() const { return test.DriveDirectory(3) / "QUEUE"; }
  pc::Drives& drives() { return test.machine().drives; }

  testing_machine::TestMachine test;
};

TEST_F(ReplaceFileTest, AReaderThatOpenedTheOldFileKeepsItWhileTheNameGetsTheNewOne) {
  int reader = ::open((Queue() / "jobq.bat").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ReplaceFile(drives(), "C:\\QUEUE\\JOBQ.BAT", "new");

  // Six bytes are read into seven, so the last stays zero and ends the string for the comparison.
  char old[7] = {};
  EXPECT_EQ(::pread(reader, old, 6, 0), 6);
  ::close(reader);
  EXPECT_STREQ(old, "the ol");
  // Found under its own (lower-case) host name, and nothing is left beside it.
  EXPECT_EQ(FileContents(Queue() / "jobq.bat"), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(Queue()), fs::directory_iterator()), 1);
}

TEST_F(ReplaceFileTest, AKilledWritersLeftOverIsGoneAfterTheNextReplace) {
  // The leftover has the target's name with the extension $$$. The count of 1 below shows that the
  // next replace of JOBQ.BAT clears it away.
  std::ofstream(Queue() / "JOBQ.$$$", std::ios::binary) << "half a batch";
  ReplaceFile(drives(), "C:\\QUEUE\\JOBQ.BAT", "new");
  EXPECT_EQ(FileContents(Queue() / "jobq.bat"), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(Queue()), fs::directory_iterator()), 1);
}

TEST_F(ReplaceFileTest, CreatesAMissingFile) {
  ReplaceFile(drives(), "C:\\QUEUE\\NEW.BAT", "text");
  EXPECT_EQ(FileContents(Queue() / "NEW.BAT"), "text");
}

TEST_F(ReplaceFileTest, TheNewFileHasMode0644WhateverTheUmask) {
  // The file need not be removed between rounds: a replace makes a new one, so the umask could act
  // on it each time.
  for (mode_t mask : {mode_t{0}, mode_t{077}}) {
    {
      testing_machine::ScopedUmask umask(mask);
      ReplaceFile(drives(), "C:\\QUEUE\\JOBQ.BAT", "new");
    }
    EXPECT_EQ(testing_machine::FileMode(Queue() / "jobq.bat"), 0644u) << mask;
  }
}

TEST_F(ReplaceFileTest, AFailureLeavesTheFileAsItWas) {
  struct Case {
    const char* what;
    // An empty path means that nothing is protected for the case.
    fs::path protect;  // loses its owner's write bit
    const char* name;
    int error;
  };
  // On the host, renaming over a file asks for a writable directory, not a writable file, so the
  // refusal of the read-only file does not come by itself. For the medium it is the drive's top
  // directory that is protected, while QUEUE stays writable.
  const Case cases[] = {
      {"a read-only file", Queue() / "jobq.bat", "C:\\QUEUE\\JOBQ.BAT", 5},
      {"a write-protected medium", test.DriveDirectory(3), "C:\\QUEUE\\JOBQ.BAT", 70},
      {"no such directory", {}, "C:\\NONE\\JOBQ.BAT", 53},
  };
  for (const Case& c : cases) {
    if (!c.protect.empty()) {
      fs::permissions(c.protect, fs::perms::owner_write, fs::perm_options::remove);
    }
    EXPECT_EQ(RunErrorOf([&] { ReplaceFile(drives(), c.name, "new"); }), c.error) << c.what;
    if (!c.protect.empty()) {
      // Given back before the next case, which would otherwise meet this protection too.
      fs::permissions(c.protect, fs::perms::owner_write, fs::perm_options::add);
    }
    EXPECT_EQ(FileContents(Queue() / "jobq.bat"), "the old batch, longer than the new") << c.what;
  }
}

// Written over in place, the file keeps its inode and its directory stays as it was; a longer
// or a shorter text leaves nothing of the old one.
TEST_F(ReplaceFileTest, RewritingInPlaceKeepsTheFileAndItsDirectory) {
  fs::path file = Queue() / "jobq.bat";
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  // Making, renaming or removing an entry changes the directory's ctime, so an equal time to the
  // nanosecond shows that no helper file came and went.
  struct timespec directoryBefore = {};
  {
    struct stat queue {};
    ASSERT_EQ(::stat(Queue().c_str(), &queue), 0);
    directoryBefore = queue.st_ctim;
  }
  // The lengths go from 34 to 5, 41 and 0, so the file has to shrink, grow and become empty.
  for (const char* text : {"short", "a text longer than the old batch ever was", ""}) {
    RewriteFile(drives(), "C:\\QUEUE\\JOBQ.BAT", text);
    EXPECT_EQ(FileContents(file), text);
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << text;
    struct stat queue {};
    ASSERT_EQ(::stat(Queue().c_str(), &queue), 0);
    EXPECT_EQ(queue.st_ctim.tv_sec, directoryBefore.tv_sec) << text;
    EXPECT_EQ(queue.st_ctim.tv_nsec, directoryBefore.tv_nsec) << text;
  }
  // A missing file is made. This comes after the loop because the new entry changes the
  // directory's time.
  RewriteFile(drives(), "C:\\QUEUE\\NEW.BAT", "made");
  EXPECT_EQ(FileContents(Queue() / "NEW.BAT"), "made");
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_EQ(RunErrorOf([&] { RewriteFile(drives(), "C:\\QUEUE\\JOBQ.BAT", "x"); }), 5);
}

TEST_F(ReplaceFileTest, RenamesOnlyWithinOneDrive) {
  std::ofstream(test.DriveDirectory(2) / "X.BAT") << "x";
  // The target exists and is writable, so the error comes from the two drives differing.
  EXPECT_EQ(RunErrorOf([&] { RenameFile(drives(), "B:\\X.BAT", "C:\\QUEUE\\JOBQ.BAT"); }), 5);
  EXPECT_EQ(FileContents(Queue() / "jobq.bat"), "the old batch, longer than the new");
}

}  // namespace
}  // namespace dos

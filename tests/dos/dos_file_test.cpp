/*
 * Exercises DosFile against real host directories: files are opened by DOS name, and the bytes,
 * modes and names that result are checked through the host's own file system. Expected failures go
 * through RunErrorOf, which runs a lambda and hands back the number of the run error. The later
 * tests let two openers meet on one directory, first in turn and then on two threads, to see what
 * a removal and a lock do to a write. Where a check needs the file closed first, an inner block or
 * a temporary DosFile ends its life in time.
 */
#include "dos/dos_file.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/file_contents.hpp"
#include "support/other_station.hpp"
#include "support/scoped_umask.hpp"
#include "support/temporary_directory.hpp"
#include "support/test_shell.hpp"

namespace dos {
namespace {

using testing_machine::FileContents;
using testing_machine::RunErrorOf;

namespace fs = std::filesystem;

// Drives are numbered from 1, so A: is 1 and C: is 3.
constexpr int kA = 1, kC = 3;

// The span points into the caller's text and copies nothing, so the text must live until the write
// is over. A temporary string inside the same call expression lasts long enough. The length comes
// from size(), so NUL bytes are kept.
std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class DosFileTest : public ::testing::Test {
 protected:
  fs::path Host(int drive) const { return t.test.DriveDirectory(drive); }
  // Only the drive's directory loses or regains its write bits; the files in it keep theirs. That
  // makes the medium protected while each file still looks writable.
  void Protect(int drive, bool on) {
    fs::permissions(Host(drive), fs::perms::owner_write | fs::perms::group_write,
                    on ? fs::perm_options::remove : fs::perm_options::add);
  }
  testing_machine::TestShell t;
};

TEST_F(DosFileTest, OpensByDriveAndNameInTheCurrentDirectory) {
  fs::create_directories(Host(kA) / "MENUS");
  std::ofstream(Host(kA) / "MENUS" / "pay.mnu") << "0123456789";
  std::string path = "A:\\MENUS";
  // The names opened below carry no directory, so this change is what leads "a:PAY.MNU" to
  // MENUS/pay.mnu. The host name is lower case and is found all the same.
  ASSERT_EQ(t.dos.DirectoryFunction(DosServices::kChangeDirectory, path, kA), 0);

  DosFile file(t.dos, "a:PAY.MNU", DosFile::Mode::kOpenExisting);
  std::vector<std::uint8_t> bytes(4);
  // Offsets count from 0, so four bytes from offset 3 are the digits 3 to 6.
  file.ReadAt(3, bytes);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "3456");
  EXPECT_EQ(file.Size(), 10u);
  EXPECT_EQ(file.drive(), kA);

  file.WriteAt(12, Bytes("AB"));  // behind the end: the gap reads as zeros
  // Ten old bytes, zeros at 10 and 11, then AB at 12 and 13 make 14. The length is given because a
  // string built from the bare literal would end at the first zero.
  EXPECT_EQ(FileContents(Host(kA) / "MENUS" / "pay.mnu"), std::string("0123456789\0\0AB", 14));
}

TEST_F(DosFileTest, CreatesMissingFilesInUpperCaseAndEmptiesOnRequest) {
  {
    DosFile file(t.dos, "C:new.mnu", DosFile::Mode::kOpenOrCreate);
    EXPECT_EQ(file.Size(), 0u);
    file.WriteAt(0, Bytes("menu"));
  }
  EXPECT_EQ(FileContents(Host(kC) / "NEW.MNU"), "menu");
  {
    DosFile file(t.dos, "NEW.MNU", DosFile::Mode::kOpenOrCreate);  // the current drive
    // The four bytes written above are still there: kOpenOrCreate keeps what a file holds, while
    // kCreateEmpty below drops it.
    EXPECT_EQ(file.Size(), 4u);
  }
  DosFile emptied(t.dos, "C:\\NEW.MNU", DosFile::Mode::kCreateEmpty);
  EXPECT_EQ(emptied.Size(), 0u);
}

// The shell's menu files are read by the operators of other stations and by host programs.
TEST_F(DosFileTest, AFileItCreatesHasMode0644WhateverTheUmask) {
  // The two extremes: a umask of 0 takes nothing from a new file's mode, and 077 takes all bits of
  // group and others.
  for (mode_t mask : {mode_t{0}, mode_t{077}}) {
    // Each round must create the file, since one that exists keeps its mode and would hide the
    // effect of the umask. In the first round there is nothing to remove, which is no error.
    fs::remove(Host(kC) / "NEW.MNU");
    {
      testing_machine::ScopedUmask umask(mask);
      DosFile file(t.dos, "C:\\NEW.MNU", DosFile::Mode::kOpenOrCreate);
    }
    EXPECT_EQ(testing_machine::FileMode(Host(kC) / "NEW.MNU"), 0644u) << mask;
  }
  fs::permissions(Host(kC) / "NEW.MNU", fs::perms::owner_read | fs::perms::owner_write);
  DosFile emptied(t.dos, "C:\\NEW.MNU", DosFile::Mode::kCreateEmpty);
  EXPECT_EQ(testing_machine::FileMode(Host(kC) / "NEW.MNU"), 0600u) << "it was there: kept";
}

// A program on a drive, put there by the host's administrator, stays one while the shell only
// reads it; whatever the shell writes is no program of the host.
TEST_F(DosFileTest, AFileWrittenLosesItsExecuteBitsAndOneReadKeepsThem) {
  fs::path file = Host(kC) / "PROG.EXE";
  // Writing the text again does not reset the mode left by the case before, so the mode is set
  // outright after the stream has closed.
  auto makeProgram = [&](unsigned mode) {
    std::ofstream(file) << "#!/bin/sh\n";
    fs::permissions(file, fs::perms(mode));
  };
  struct Case {
    const char* what;
    DosFile::Mode mode;
    bool write;
    // After a write the mode is the old one without its execute bits: 0775 becomes 0664 and 0750
    // becomes 0640. The read and write bits stay.
    unsigned before, after;
  } cases[] = {
      {"read", DosFile::Mode::kOpenExisting, false, 0755, 0755},
      {"written", DosFile::Mode::kOpenExisting, true, 0755, 0644},
      {"written", DosFile::Mode::kOpenOrCreate, true, 0750, 0640},
      {"rewritten", DosFile::Mode::kOpenToRewrite, true, 0775, 0664},
      {"emptied", DosFile::Mode::kCreateEmpty, false, 0755, 0644},
  };
  for (const Case& c : cases) {
    makeProgram(c.before);
    {
      DosFile opened(t.dos, "C:\\PROG.EXE", c.mode);
      // For the emptied case the size is 0, so the read below asks for no bytes and must not fail.
      // That case has no WriteAt either: emptying alone counts as writing.
      std::vector<std::uint8_t> bytes(opened.Size());
      opened.ReadAt(0, bytes);
      if (c.write) opened.WriteAt(0, Bytes("x"));
    }
    EXPECT_EQ(testing_machine::FileMode(file), c.after) << c.what << " " << std::oct << c.before;
  }
  makeProgram(0755);
  // The temporary closes at the end of this statement, before the mode is looked at.
  DosFile(t.dos, "C:\\PROG.EXE", DosFile::Mode::kOpenExisting).CutAt(0);
  EXPECT_EQ(testing_machine::FileMode(file), 0644u) << "cut";
}

TEST_F(DosFileTest, FailuresAreRunErrors) {
  std::ofstream(Host(kC) / "SHORT.MNU") << "abc";
  DosFile shortFile(t.dos, "C:SHORT.MNU", DosFile::Mode::kOpenExisting);
  std::vector<std::uint8_t> bytes(5);
  // Three bytes are there and five are asked for: a short read is an error, not a partly filled
  // buffer. A start far behind the end gives the same error.
  EXPECT_EQ(RunErrorOf([&] { shortFile.ReadAt(0, bytes); }), kInputPastEndOfFile);
  EXPECT_EQ(RunErrorOf([&] { shortFile.ReadAt(100, bytes); }), kInputPastEndOfFile);

  struct Case {
    const char* name;
    DosFile::Mode mode;
    int error;
  };
  // A missing file and a missing directory share 53, and an absent drive and a device name share
  // 68. A device name counts with an extension (CON.MNU), in lower case (lpt1) and behind a
  // directory (\NUL).
  const Case cases[] = {
      {"C:MISSING.MNU", DosFile::Mode::kOpenExisting, 53},
      {"C:\\NODIR\\X.MNU", DosFile::Mode::kOpenOrCreate, 53},
      {"E:X.MNU", DosFile::Mode::kOpenOrCreate, 68},  // no such drive
      {"1:X.MNU", DosFile::Mode::kOpenOrCreate, 5},
      {"C:\\NUL", DosFile::Mode::kOpenExisting, 68},  // a device, not a file
      {"C:CON.MNU", DosFile::Mode::kOpenOrCreate, 68},
      {"C:lpt1", DosFile::Mode::kCreateEmpty, 68},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunErrorOf([&] { DosFile(t.dos, c.name, c.mode); }), c.error) << c.name;
  }
  // The modes used for these two names may create files, so the refusal has to come before
  // anything is made on the host.
  EXPECT_FALSE(fs::exists(Host(kC) / "CON.MNU"));
  EXPECT_FALSE(fs::exists(Host(kC) / "LPT1"));
  // A drive that exists but has nothing mounted is told apart from one that does not exist: 71
  // here, 68 for E: above.
  t.test.machine().drives.Mount(kA, std::nullopt);
  EXPECT_EQ(RunErrorOf([&] { DosFile(t.dos, "A:X.MNU", DosFile::Mode::kOpenOrCreate); }), 71);
}

TEST_F(DosFileTest, ProtectedMediumIsReadButNotWrittenUntilTheProtectionGoes) {
  std::ofstream(Host(kA) / "PAY.MNU") << "old";
  Protect(kA, true);
  EXPECT_EQ(RunErrorOf([&] { DosFile(t.dos, "A:NEW.MNU", DosFile::Mode::kOpenOrCreate); }), 70);
  // Opening an existing file succeeds on the protected medium even in a mode that could create it;
  // the refusal waits for the write.
  DosFile file(t.dos, "A:PAY.MNU", DosFile::Mode::kOpenOrCreate);
  std::vector<std::uint8_t> bytes(3);
  file.ReadAt(0, bytes);
  EXPECT_EQ(RunErrorOf([&] { file.WriteAt(0, Bytes("new")); }), 70);
  EXPECT_EQ(FileContents(Host(kA) / "PAY.MNU"), "old");

  Protect(kA, false);
  // The same open file now takes the write, so protection has to be judged at each write and not
  // remembered from the opening.
  file.WriteAt(0, Bytes("new"));
  EXPECT_EQ(FileContents(Host(kA) / "PAY.MNU"), "new");
}

// A write that stops partway (here at the file size limit, as on a full disk) puts back the
// bytes it had replaced, so no half of it stays.
TEST_F(DosFileTest, AWriteThatFailsPartwayLeavesTheOldBytes) {
  std::ofstream(Host(kC) / "PAY.MNU") << std::string(100, 'o');
  DosFile file(t.dos, "C:PAY.MNU", DosFile::Mode::kOpenExisting);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process. Ignored, it lets the write that meets the limit fail with
  // an error instead, so this must come before the limit is lowered.
  auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  // Only the soft limit is lowered, so the process may raise it again. The write covers 90 to 262,
  // but only bytes up to 149 fit: 10 over old ones and 50 behind the old end. Both parts have to
  // be undone.
  limited.rlim_cur = 150;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  int error = RunErrorOf([&] { file.WriteAt(90, Bytes(std::string(173, 'n'))); });
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, savedSignal);
  EXPECT_NE(error, 0);
  EXPECT_EQ(FileContents(Host(kC) / "PAY.MNU"), std::string(100, 'o'));
}

// Two machine homes whose drive C: is one directory: what one station removes, the other
// never writes into or makes again.
TEST_F(DosFileTest, AFileRemovedByAnotherStationIsNotWrittenNorMadeAgain) {
  std::ofstream(Host(kC) / "PAY.MNU") << "old";
  std::ofstream(Host(kC) / "STOCK.MNU") << "old";
  testing_machine::OtherStation other(t.test);
  DosFile mine(t.dos, "C:PAY.MNU", DosFile::Mode::kOpenExisting);
  DosFile replaced(t.dos, "C:STOCK.MNU", DosFile::Mode::kOpenExisting);
  {
    DosFile theirs(other.drives(), "C:PAY.MNU", DosFile::Mode::kOpenExisting);
    theirs.LockWhole();
    theirs.Remove();
    EXPECT_EQ(RunErrorOf([&] { theirs.Remove(); }), 53);  // once only
  }
  // The host lets an open descriptor write to an unlinked file without complaint, so the loss has
  // to be noticed by other means for this to give 53.
  EXPECT_EQ(RunErrorOf([&] { mine.WriteAt(0, Bytes("new")); }), 53);
  EXPECT_FALSE(fs::exists(Host(kC) / "PAY.MNU"));

  // Removed and made anew under the same name: the new file is not the one opened.
  DosFile(other.drives(), "C:STOCK.MNU", DosFile::Mode::kOpenExisting).Remove();
  DosFile(other.drives(), "C:STOCK.MNU", DosFile::Mode::kOpenOrCreate).WriteAt(0, Bytes("theirs"));
  // A file of this name exists again, so looking for the name alone would not be enough to refuse
  // the write.
  EXPECT_EQ(RunErrorOf([&] { replaced.WriteAt(0, Bytes("mine")); }), 53);
  EXPECT_EQ(FileContents(Host(kC) / "STOCK.MNU"), "theirs");
}

// Whether `file` has a lock request waiting in the kernel's table of locks.
bool SomeoneWaitsFor(const fs::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return false;
  std::ifstream locks("/proc/locks");
  // The table gives a file as major:minor:inode and a blank. With the colon and blank around it,
  // inode 12 does not match 112 or 120. A waiting request is marked by "->".
  std::string inode = ":" + std::to_string(info.st_ino) + " ";
  for (std::string line; std::getline(locks, line);) {
    if (line.find("->") != std::string::npos && line.find(inode) != std::string::npos) return true;
  }
  return false;
}

TEST_F(DosFileTest, AWriteWaitsForAnotherStationsLockAndThenFindsTheFileGone) {
  std::ofstream(Host(kC) / "PAY.MNU") << "old";
  testing_machine::OtherStation other(t.test);
  DosFile mine(t.dos, "C:PAY.MNU", DosFile::Mode::kOpenExisting);
  // Held by pointer so that the test can close it at a chosen moment, while the writer is still
  // waiting.
  auto theirs =
      std::make_unique<DosFile>(other.drives(), "C:PAY.MNU", DosFile::Mode::kOpenExisting);
  theirs->LockWhole();
  int error = -1;
  std::thread writer([&] { error = RunErrorOf([&] { mine.WriteAt(0, Bytes("new")); }); });
  // The deadline keeps a write that does not wait from hanging the test.
  auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!SomeoneWaitsFor(Host(kC) / "PAY.MNU") && std::chrono::steady_clock::now() < patience) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Not an ASSERT: returning here with the thread unjoined would terminate the whole test program.
  EXPECT_TRUE(SomeoneWaitsFor(Host(kC) / "PAY.MNU"));
  // Removed while the lock is still held, so the writer can wake only to a missing file. With the
  // lock given up first, the write could get in before the removal.
  theirs->Remove();
  theirs.reset();  // closing it gives up the lock
  // The error is read only after the join, so the two threads do not race for it.
  writer.join();
  EXPECT_EQ(error, 53);
  EXPECT_FALSE(fs::exists(Host(kC) / "PAY.MNU"));
}

}  // namespace
}  // namespace dos

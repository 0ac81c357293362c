#include "hardware/drives.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <thread>

#include "hardware/dos_name.hpp"
#include "hardware/listing_cache.hpp"
#include "support/test_machine.hpp"

namespace {

namespace fs = std::filesystem;
using pc::DriveError;

constexpr int kA = 1, kB = 2, kC = 3, kD = 4;

class DrivesTest : public ::testing::Test {
 protected:
  pc::Drives& drives() { return machine_.machine().drives; }
  fs::path Host(int drive, const fs::path& relative = {}) {
    return machine_.DriveDirectory(drive) / relative;
  }
  fs::path MakeFile(int drive, const fs::path& relative, std::size_t size = 10) {
    fs::path path = Host(drive, relative);
    fs::create_directories(path.parent_path());
    std::ofstream(path) << std::string(size, 'x');
    return path;
  }
  void MakeDirectory(int drive, const fs::path& relative) {
    fs::create_directories(Host(drive, relative));
  }
  // Waits until the clock has passed the directory's last change, so that a listing made now
  // is kept for the next lookup.
  static void LetTheClockPass(const fs::path& directory) {
    for (;;) {
      struct stat info {};
      timespec now{};
      ASSERT_EQ(::stat(directory.c_str(), &info), 0);
      ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
      if (pc::ChangeTimeVouches(info.st_ctim, now)) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  testing_machine::TestMachine machine_;
};

TEST(DosNameTest, OnlyDosNamesAreNamesAndTheyAreUpperCase) {
  struct Case {
    const char* name;
    std::optional<std::string> canonical;
  } cases[] = {
      {"menu.mnu", "MENU.MNU"},
      {"A", "A"},
      {"$$$~!.#{}", "$$$~!.#{}"},
      {"NAME.", "NAME"},
      {"TOOLONGNAME", {}},
      {"NAME.TOOL", {}},
      {"A.B.C", {}},
      {".hidden", {}},
      {"a b.txt", {}},
      {"", {}},
      {".", {}},
      {"..", {}},
      {"caf\xc3\xa9", {}},
      {"A*.TXT", {}},
      {"A?.TXT", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pc::CanonicalDosName(c.name), c.canonical) << c.name;
  }
}

TEST(DriveErrorTest, ErrnoValuesBecomeDosCodesAndDeviceErrors) {
  struct Case {
    int errnoValue;
    int notFound;
    DriveError expected;
    int resultCode;
  } cases[] = {
      {ENOENT, pc::kFileNotFound, DriveError::Dos(2), 2},
      {ENOENT, pc::kPathNotFound, DriveError::Dos(3), 3},
      {ENOTDIR, pc::kFileNotFound, DriveError::Dos(3), 3},
      {EACCES, pc::kFileNotFound, DriveError::Dos(5), 5},
      {EROFS, pc::kFileNotFound, DriveError::Device(0), 20},
      {ENOSPC, pc::kFileNotFound, DriveError::DiskFull(), 5},
      {EIO, pc::kFileNotFound, DriveError::Device(12), 32},
  };
  for (const Case& c : cases) {
    DriveError error = pc::ErrorFromErrno(c.errnoValue, c.notFound);
    EXPECT_EQ(error, c.expected) << c.errnoValue;
    EXPECT_EQ(error.ResultCode(), c.resultCode) << c.errnoValue;
  }
  EXPECT_TRUE(pc::ErrorFromErrno(ENOSPC).IsDiskFull());
}

TEST_F(DrivesTest, NamesMatchWhateverTheirCase) {
  fs::path file = MakeFile(kC, "Menus/Pay.mnu");
  for (const char* path : {"\\MENUS\\PAY.MNU", "\\menus\\pay.MNU", "/Menus/Pay.Mnu"}) {
    auto resolved = drives().ResolveFile(kC, path);
    ASSERT_TRUE(resolved) << path;
    EXPECT_EQ(*resolved, file) << path;
  }
  // A path may name its drive, in either case; without one it is on the current drive.
  for (const char* path : {"C:\\MENUS\\PAY.MNU", "c:\\menus\\pay.mnu"}) {
    auto resolved = drives().ResolveFile(std::string_view(path));
    ASSERT_TRUE(resolved) << path;
    EXPECT_EQ(*resolved, file) << path;
  }
  ASSERT_TRUE(drives().SetCurrentDrive(kC));
  EXPECT_TRUE(drives().ResolveFile(std::string_view("\\MENUS\\PAY.MNU")));
  auto listing = drives().ListDirectory(kC, "\\menus");
  ASSERT_TRUE(listing);
  ASSERT_EQ(listing->size(), 1u);
  EXPECT_EQ(listing->front().name, "PAY.MNU");
}

TEST_F(DrivesTest, HostNamesThatAreNoDosNamesAreInvisible) {
  MakeFile(kC, "LongFileName.txt");
  MakeFile(kC, ".profile");
  MakeFile(kC, "two words.txt");
  MakeFile(kC, "long directory/X.TXT");
  MakeFile(kC, "SEEN.TXT");

  auto listing = drives().ListDirectory(kC, "\\");
  ASSERT_TRUE(listing);
  ASSERT_EQ(listing->size(), 1u);
  EXPECT_EQ(listing->front().name, "SEEN.TXT");
  EXPECT_EQ(drives().ResolveFile(kC, "\\LONGFILENAME.TXT").error(), DriveError::Dos(2));
  EXPECT_EQ(drives().ResolveFile(kC, "\\LONGFILE.TXT").error(), DriveError::Dos(2));
}

TEST_F(DrivesTest, NamesDifferingOnlyInCaseMeanTheUpperCaseFile) {
  fs::path upper = MakeFile(kC, "MENU.MNU");
  MakeFile(kC, "menu.mnu");
  EXPECT_EQ(*drives().ResolveFile(kC, "\\menu.mnu"), upper);
  EXPECT_EQ(drives().ListDirectory(kC, "\\")->size(), 1u);
}

TEST_F(DrivesTest, DotDotNeverLeavesTheMedium) {
  MakeFile(kB, "SECRET.TXT");  // drive-b lies beside drive-c
  MakeFile(kC, "ROOT.TXT");
  MakeDirectory(kC, "MENUS");

  EXPECT_EQ(drives().ResolveFile(kC, "\\..\\drive-b\\SECRET.TXT").error(), DriveError::Dos(3));
  EXPECT_EQ(drives().ChangeDirectory(kC, ".."), DriveError::Dos(3));
  EXPECT_EQ(*drives().ResolveFile(kC, "\\MENUS\\..\\ROOT.TXT"), Host(kC, "ROOT.TXT"));
  ASSERT_EQ(drives().ChangeDirectory(kC, "MENUS"), std::nullopt);
  EXPECT_EQ(*drives().ResolveFile(kC, "..\\ROOT.TXT"), Host(kC, "ROOT.TXT"));
  EXPECT_EQ(drives().ResolveFile(kC, "..\\..\\ROOT.TXT").error(), DriveError::Dos(3));
}

TEST_F(DrivesTest, LinksThatLeaveTheMediumAreInvisible) {
  fs::path outside = MakeFile(kB, "SECRET.TXT");
  fs::create_directory_symlink(Host(kB), Host(kC, "OUTDIR"));
  fs::create_symlink(outside, Host(kC, "OUT.TXT"));
  fs::path inside = MakeFile(kC, "REAL/IN.TXT");
  fs::create_directory_symlink(Host(kC, "REAL"), Host(kC, "ALIAS"));

  EXPECT_EQ(drives().ResolveDirectory(kC, "\\OUTDIR").error(), DriveError::Dos(3));
  EXPECT_EQ(drives().ResolveFile(kC, "\\OUTDIR\\SECRET.TXT").error(), DriveError::Dos(3));
  EXPECT_EQ(drives().ResolveFile(kC, "\\OUT.TXT").error(), DriveError::Dos(2));
  // Writing through the link would write outside.
  EXPECT_EQ(drives().ResolveNewFile(kC, "\\OUT.TXT").error(), DriveError::Dos(5));

  EXPECT_EQ(*drives().ResolveFile(kC, "\\ALIAS\\IN.TXT"), inside);
  std::vector<std::string> names;
  for (const auto& entry : *drives().ListDirectory(kC, "\\")) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{"ALIAS", "REAL"}));
}

TEST_F(DrivesTest, ChangeDirectoryRecordsTheDirectoryOfThatDriveOnly) {
  MakeDirectory(kA, "menus/old");
  ASSERT_EQ(drives().ChangeDirectory(kA, "\\MENUS"), std::nullopt);
  ASSERT_EQ(drives().ChangeDirectory(kA, "old"), std::nullopt);
  EXPECT_EQ(*drives().CurrentDirectory(kA), "MENUS\\OLD");
  EXPECT_EQ(machine_.dos().CurrentDirectory(kA), "MENUS\\OLD");
  EXPECT_EQ(drives().CurrentDrive(), kC);
  EXPECT_EQ(*drives().CurrentDirectory(kC), "");

  EXPECT_EQ(drives().ChangeDirectory(kA, "\\NOPE"), DriveError::Dos(3));
  EXPECT_EQ(*drives().CurrentDirectory(kA), "MENUS\\OLD");
  MakeFile(kA, "menus/FILE.TXT");
  EXPECT_EQ(drives().ChangeDirectory(kA, "\\MENUS\\FILE.TXT"), DriveError::Dos(3));
}

TEST_F(DrivesTest, ResolveFileTellsMissingFilesFromMissingDirectories) {
  MakeDirectory(kC, "MENUS");
  EXPECT_EQ(drives().ResolveFile(kC, "\\MENUS\\NONE.MNU").error(), DriveError::Dos(2));
  EXPECT_EQ(drives().ResolveFile(kC, "\\NODIR\\NONE.MNU").error(), DriveError::Dos(3));
  EXPECT_EQ(drives().ResolveFile(kC, "\\MENUS").error(), DriveError::Dos(5));
  EXPECT_EQ(drives().ResolveDirectory(kC, "\\NODIR").error(), DriveError::Dos(3));
}

TEST_F(DrivesTest, NewFilesAreUpperCaseAndExistingOnesAreReused) {
  fs::path existing = MakeFile(kC, "menus/pay.mnu");
  EXPECT_EQ(*drives().ResolveNewFile(kC, "\\menus\\new.mnu"), Host(kC, "menus/NEW.MNU"));
  EXPECT_EQ(*drives().ResolveNewFile(kC, "\\MENUS\\PAY.MNU"), existing);
  EXPECT_EQ(drives().ResolveNewFile(kC, "\\NODIR\\NEW.MNU").error(), DriveError::Dos(3));
  EXPECT_EQ(drives().ResolveNewFile(kC, "\\MENUS").error(), DriveError::Dos(5));
  EXPECT_EQ(drives().ResolveNewFile(kC, "\\BAD NAME.MNU").error(), DriveError::Dos(3));
  fs::permissions(existing,
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_EQ(drives().ResolveNewFile(kC, "\\MENUS\\PAY.MNU").error(), DriveError::Dos(5));
}

TEST_F(DrivesTest, ProtectedMediumRefusesWritesButNotReads) {
  // Protection is the medium directory's owner write bit (besides access(2)), so this holds
  // when the tests run as root, too.
  fs::path file = MakeFile(kA, "PAY.MNU");
  fs::permissions(Host(kA),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);

  EXPECT_EQ(drives().CheckWritable(kA), DriveError::Device(pc::kWriteProtected));
  EXPECT_EQ(drives().ResolveNewFile(kA, "\\NEW.MNU").error(),
            DriveError::Device(pc::kWriteProtected));
  EXPECT_EQ(drives().FileError(kA, EACCES), DriveError::Device(pc::kWriteProtected));
  EXPECT_EQ(*drives().ResolveFile(kA, "\\PAY.MNU"), file);
  EXPECT_EQ(drives().CheckWritable(kC), std::nullopt);
  EXPECT_EQ(drives().FileError(kC, EACCES), DriveError::Dos(5));

  fs::permissions(Host(kA), fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(DrivesTest, EmptyDrivesAndMissingMediaAreNotReady) {
  drives().Mount(kA, std::nullopt);
  fs::remove_all(Host(kB));
  const DriveError notReady = DriveError::Device(pc::kDriveNotReady);
  for (int drive : {kA, kB}) {
    EXPECT_EQ(drives().ResolveFile(drive, "\\X.TXT").error(), notReady) << drive;
    EXPECT_EQ(drives().ListDirectory(drive, "").error(), notReady) << drive;
    EXPECT_EQ(drives().ChangeDirectory(drive, "\\"), notReady) << drive;
    EXPECT_EQ(drives().VolumeLabel(drive).error(), notReady) << drive;
    EXPECT_EQ(drives().DiskSpaceOf(drive).error(), notReady) << drive;
  }
  EXPECT_EQ(drives().ResolveFile(kA, "\\X.TXT").error().ResultCode(), 22);
}

// The drives find a medium's real directory once; a directory that goes after its first use
// still makes the drive not ready, and one put back serves again.
TEST_F(DrivesTest, AHostDirectoryThatGoesAfterItsFirstUseIsNotReady) {
  const DriveError notReady = DriveError::Device(pc::kDriveNotReady);
  ASSERT_TRUE(drives().ListDirectory(kB, ""));
  fs::remove_all(Host(kB));
  EXPECT_EQ(drives().ListDirectory(kB, "").error(), notReady);
  fs::create_directory(Host(kB));
  MakeFile(kB, "BACK.TXT", 1);
  EXPECT_TRUE(drives().ResolveFile(kB, "\\BACK.TXT"));
}

TEST_F(DrivesTest, UnconfiguredDrivesAreInvalid) {
  for (int drive : {kD, 8, 9, -1}) {
    EXPECT_FALSE(drives().Exists(drive)) << drive;
    EXPECT_EQ(drives().ResolveFile(drive, "\\X").error(), DriveError::Dos(15)) << drive;
    EXPECT_EQ(drives().CurrentDirectory(drive).error(), DriveError::Dos(15)) << drive;
    EXPECT_FALSE(drives().SetCurrentDrive(drive)) << drive;
  }
  EXPECT_EQ(drives().CurrentDrive(), kC);
  EXPECT_TRUE(drives().Exists(0));  // the current drive
  EXPECT_TRUE(drives().SetCurrentDrive(kA));
  EXPECT_EQ(drives().CurrentDrive(), kA);
}

TEST_F(DrivesTest, ListingGivesSizeAttributesAndLocalTime) {
  fs::path file = MakeFile(kC, "DATA.DAT", 1500);
  MakeDirectory(kC, "SUB");
  fs::path locked = MakeFile(kC, "LOCKED.TXT");
  fs::permissions(locked, fs::perms::owner_write, fs::perm_options::remove);
  std::tm local{};
  local.tm_year = 2026 - 1900, local.tm_mon = 2, local.tm_mday = 14;
  local.tm_hour = 9, local.tm_min = 26, local.tm_sec = 53, local.tm_isdst = -1;
  timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  fs::path old = MakeFile(kC, "OLD.TXT");
  timespec epoch[2] = {{0, 0}, {0, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, old.c_str(), epoch, 0), 0);

  auto listing = drives().ListDirectory(kC, "\\");
  ASSERT_TRUE(listing);
  ASSERT_EQ(listing->size(), 4u);
  const auto& data = (*listing)[0];
  EXPECT_EQ(data.name, "DATA.DAT");
  EXPECT_EQ(data.size, 1500u);
  EXPECT_EQ(data.attribute, 0);
  EXPECT_EQ(data.hostPath, file);
  EXPECT_EQ((std::vector<int>{data.modified.year, data.modified.month, data.modified.day,
                              data.modified.hour, data.modified.minute, data.modified.second}),
            (std::vector<int>{2026, 3, 14, 9, 26, 52}));
  EXPECT_EQ((*listing)[1].attribute, pc::kReadOnlyAttribute);
  EXPECT_EQ((*listing)[2].name, "OLD.TXT");
  EXPECT_EQ((*listing)[2].modified.year, 1980);  // a DOS date begins in 1980
  EXPECT_EQ((*listing)[3].attribute, pc::kDirectoryAttribute);
}

TEST_F(DrivesTest, MountChangesTheMediumAndGoesToItsRoot) {
  MakeDirectory(kA, "MENUS");
  ASSERT_EQ(drives().ChangeDirectory(kA, "\\MENUS"), std::nullopt);
  fs::path stock = machine_.root() / "stock";
  fs::create_directories(stock);
  std::ofstream(stock / "STOCK.MNU") << "x";

  drives().Mount(kA, pc::Medium{stock, "STOCK"});
  EXPECT_EQ(*drives().VolumeLabel(kA), "STOCK");
  EXPECT_EQ(*drives().CurrentDirectory(kA), "");
  EXPECT_EQ(*drives().ResolveFile(kA, "STOCK.MNU"), stock / "STOCK.MNU");
  EXPECT_THROW(drives().Mount(kC, std::nullopt), std::invalid_argument);
  EXPECT_THROW(drives().Mount(kD, std::nullopt), std::invalid_argument);
}

TEST_F(DrivesTest, DiskSpaceComesFromTheFileSystem) {
  auto space = drives().DiskSpaceOf(kC);
  ASSERT_TRUE(space);
  EXPECT_GT(space->totalBytes, 0u);
  EXPECT_LE(space->freeBytes, space->totalBytes);
}

// A sized medium counts its own space as DOS would: every file in whole allocation units, every
// directory below the root its entries (with "." and "..") of 32 bytes in whole units.
TEST_F(DrivesTest, ASizedMediumReportsItsOwnSpaceInAllocationUnits) {
  auto Sized = [&](std::uint32_t kb) {
    drives().Mount(kA, pc::Medium{Host(kA), "PAYDISK", kb});
    return *drives().DiskSpaceOf(kA);
  };
  EXPECT_EQ(Sized(360).totalBytes, 362496u);
  EXPECT_EQ(Sized(360).freeBytes, 362496u);
  EXPECT_EQ(Sized(1440).freeBytes, 1457664u);

  MakeFile(kA, "ONE.TXT", 1);            // one unit of 1 KB
  MakeFile(kA, "TWO.TXT", 1025);         // two
  MakeFile(kA, "EMPTY.TXT", 0);          // none
  MakeFile(kA, "SUB/A.TXT", 1024);       // one, and SUB itself one for its entries
  MakeFile(kA, "not-a-dos-name", 5000);  // invisible to DOS, so not counted
  fs::create_symlink(Host(kA, "SUB"), Host(kA, "SUB/LOOP"));  // counted once, not forever
  EXPECT_EQ(Sized(360).freeBytes, (354u - 5) * 1024);
  EXPECT_EQ(Sized(1440).freeBytes, (2847u - 1 - 3 - 2 - 1) * 512);

  MakeFile(kA, "BIG.DAT", 400 * 1024);  // more than the diskette holds
  EXPECT_EQ(Sized(360).freeBytes, 0u);
  EXPECT_EQ(Sized(0).totalBytes, drives().DiskSpaceOf(kC)->totalBytes);  // the host's again
}

// "Not ready" alone leaves an administrator guessing; the host directory and where it was
// named tell what to put right.
TEST_F(DrivesTest, AMissingHostDirectoryIsNamedWithWhereItWasNamed) {
  EXPECT_EQ(drives().MissingDirectory(kC), std::nullopt);
  fs::path drive = machine_.DriveDirectory(kC);
  fs::remove_all(drive);
  EXPECT_EQ(drives().MissingDirectory(kC),
            "the host directory " + drive.lexically_normal().string() +
                " of drive C: (path of [drives.C] in machine.toml) does not exist");
  fs::path gone = drive.parent_path() / "gone";
  drives().dos().SetMedium(kA, pc::Medium{gone, "", 0});
  EXPECT_EQ(drives().MissingDirectory(kA), "the host directory " + gone.string() +
                                               " of drive A: (put into A: with kipa mount) "
                                               "does not exist");
  EXPECT_EQ(drives().MissingDirectory(kD), std::nullopt);  // no such drive
}

}  // namespace

// A directory's listing is kept between lookups. What others do to the directory meanwhile
// (plain host calls here, another machine's drives) is seen at the next lookup however soon it
// comes: each change is made just after a listing that was kept, and looked for at once.
TEST_F(DrivesTest, ChangesMadeBetweenTwoLookupsAreSeenAtOnce) {
  MakeDirectory(kC, "QUEUE");
  pc::Drives others(machine_.config(), machine_.dos());
  fs::path batch = Host(kC, "QUEUE/JOBQ.BAT"), old = Host(kC, "QUEUE/JOBQ.OLD");
  struct Step {
    const char* change;
    std::function<void()> make;
    const char* path;
    std::optional<DriveError> lookup;  // nothing: the file is found
  };
  const Step steps[] = {
      {"made", [&] { std::ofstream(batch) << "x"; }, "\\QUEUE\\JOBQ.BAT", {}},
      {"renamed", [&] { fs::rename(batch, old); }, "\\QUEUE\\JOBQ.BAT", DriveError::Dos(2)},
      {"renamed to", [] {}, "\\QUEUE\\JOBQ.OLD", {}},
      {"removed", [&] { fs::remove(old); }, "\\QUEUE\\JOBQ.OLD", DriveError::Dos(2)},
      {"made a directory", [&] { fs::create_directory(batch); }, "\\QUEUE\\JOBQ.BAT",
       DriveError::Dos(5)},
      {"directory removed", [&] { fs::remove(batch); }, "\\QUEUE\\JOBQ.BAT", DriveError::Dos(2)},
      {"made by other drives",
       [&] { std::ofstream(*others.ResolveNewFile(kC, "\\QUEUE\\JOBQ.BAT")) << "x"; },
       "\\QUEUE\\JOBQ.BAT",
       {}},
      {"removed again", [&] { fs::remove(batch); }, "\\QUEUE\\JOBQ.BAT", DriveError::Dos(2)},
  };
  // Both ways of treating a directory changed in the tick of its listing.
  pc::Drives listing(machine_.config(), machine_.dos(), pc::JustChanged::kListAgain);
  pc::Drives watching(machine_.config(), machine_.dos(), pc::JustChanged::kWatch);
  auto Check = [&](const Step& step, int round) {
    for (pc::Drives* looking : {&listing, &watching}) {
      auto resolved = looking->ResolveFile(kC, step.path);
      ASSERT_EQ(resolved ? std::nullopt : std::optional(resolved.error()), step.lookup)
          << step.change << ", round " << round;
      std::size_t files = fs::exists(batch) || fs::exists(old) ? 1 : 0;
      ASSERT_EQ(looking->ListDirectory(kC, "\\QUEUE")->size(), files)
          << step.change << ", round " << round;
    }
  };
  for (int round = 0; round < 10; ++round) {
    for (const Step& step : steps) {
      step.make();
      Check(step, round);
      LetTheClockPass(Host(kC, "QUEUE"));
      Check(step, round);
    }
  }
}

// A watching lookup in the tick of the directory's last change lists it with a watch, and goes on
// using that listing only until the next change, which in most rounds comes in that same tick.
TEST_F(DrivesTest, ChangesInTheTickOfAListingAreSeenAtOnce) {
  MakeDirectory(kC, "QUEUE");
  pc::Drives others(machine_.config(), machine_.dos());
  pc::Drives watching(machine_.config(), machine_.dos(), pc::JustChanged::kWatch);
  for (int round = 0; round < 200; ++round) {
    std::string name = "\\QUEUE\\F" + std::to_string(round) + ".TXT";
    for (int look = 0; look < 2; ++look) {
      ASSERT_EQ(watching.ResolveFile(kC, name).error(), DriveError::Dos(2)) << round;
    }
    std::ofstream(*others.ResolveNewFile(kC, name)) << "x";
    ASSERT_TRUE(watching.ResolveFile(kC, name)) << round;
    fs::path made = *watching.ResolveFile(kC, name);
    fs::rename(made, made.string() + "X");
    ASSERT_EQ(watching.ResolveFile(kC, name).error(), DriveError::Dos(2)) << round;
  }
}

// Another directory in its place, made anew (perhaps on the same inode) or swapped in whole,
// shows its own entries at once, at the end of a path and on the way of one.
TEST_F(DrivesTest, ADirectoryReplacedByAnotherOfTheSameNameIsSeenAtOnce) {
  fs::path jobs = Host(kC, "JOBS"), spare = Host(kC, "SPARE");
  for (int round = 0; round < 100; ++round) {
    MakeFile(kC, "JOBS/OLD.TXT");
    if (round % 2 == 0) LetTheClockPass(jobs);  // the listing of JOBS is kept
    ASSERT_TRUE(drives().ResolveFile(kC, "\\JOBS\\OLD.TXT")) << round;
    fs::remove_all(jobs);
    MakeFile(kC, "JOBS/NEW/NEW.TXT");
    EXPECT_EQ(drives().ResolveFile(kC, "\\JOBS\\OLD.TXT").error(), DriveError::Dos(2)) << round;
    EXPECT_TRUE(drives().ResolveFile(kC, "\\JOBS\\NEW\\NEW.TXT")) << round;

    MakeFile(kC, "SPARE/NEW/SPARE.TXT");
    if (round % 2 == 0) LetTheClockPass(Host(kC, "JOBS/NEW"));
    EXPECT_TRUE(drives().ResolveFile(kC, "\\JOBS\\NEW\\NEW.TXT")) << round;
    ASSERT_EQ(::renameat2(AT_FDCWD, spare.c_str(), AT_FDCWD, jobs.c_str(), RENAME_EXCHANGE), 0);
    EXPECT_EQ(drives().ResolveFile(kC, "\\JOBS\\NEW\\NEW.TXT").error(), DriveError::Dos(2))
        << round;
    EXPECT_TRUE(drives().ResolveFile(kC, "\\JOBS\\NEW\\SPARE.TXT")) << round;
    fs::remove_all(jobs);
    fs::remove_all(spare);
  }
}

// What stays hidden in a listing that was kept stays hidden when made after it; and a link's
// target may go or come back while the directory that holds the link stays as it was.
TEST_F(DrivesTest, HiddenNamesStayHiddenAndLinksAreFollowedAtEveryLookup) {
  fs::path target = MakeFile(kC, "REAL/IN.TXT");
  fs::create_symlink(target, Host(kC, "LINK.TXT"));
  MakeFile(kC, "SEEN.TXT");
  auto Names = [&] {
    std::vector<std::string> names;
    for (const auto& entry : *drives().ListDirectory(kC, "\\")) names.push_back(entry.name);
    return names;
  };
  LetTheClockPass(Host(kC));
  ASSERT_EQ(Names(), (std::vector<std::string>{"LINK.TXT", "REAL", "SEEN.TXT"}));
  EXPECT_EQ(*drives().ResolveFile(kC, "\\LINK.TXT"), target);

  fs::remove(target);
  EXPECT_EQ(drives().ResolveFile(kC, "\\LINK.TXT").error(), DriveError::Dos(2));
  EXPECT_EQ(Names(), (std::vector<std::string>{"REAL", "SEEN.TXT"}));
  MakeFile(kC, "REAL/IN.TXT");
  EXPECT_EQ(*drives().ResolveFile(kC, "\\LINK.TXT"), target);

  fs::remove(Host(kC, "LINK.TXT"));
  LetTheClockPass(Host(kC));
  ASSERT_EQ(Names(), (std::vector<std::string>{"REAL", "SEEN.TXT"}));
  for (const char* hidden : {"Long Name.txt", ".profile", "NUL", "aux.txt", "LONGFILENAME.TXT"}) {
    MakeFile(kC, hidden);
    EXPECT_EQ(Names(), (std::vector<std::string>{"REAL", "SEEN.TXT"})) << hidden;
  }
  EXPECT_EQ(drives().ResolveFile(kC, "\\LONGFILE.TXT").error(), DriveError::Dos(2));
  MakeFile(kC, "seen.txt");  // the upper-case name goes on winning
  EXPECT_EQ(*drives().ResolveFile(kC, "\\seen.txt"), Host(kC, "SEEN.TXT"));
}

// A change time vouches for a listing only when strictly earlier than the listing's start: a
// change in the same tick just after it would leave that time as it was. A time in whole
// seconds may have been cut from any moment of its second.
TEST(ChangeTimeVouchesTest, OnlyATimeStrictlyBeforeTheListingVouches) {
  struct Case {
    timespec changed;
    timespec listedAt;
    bool vouches;
  } cases[] = {
      {{100, 500}, {100, 501}, true},
      {{100, 500}, {100, 500}, false},  // the same tick
      {{100, 600}, {100, 500}, false},  // stamped finer than the coarse clock
      {{99, 999999999}, {100, 0}, true},
      {{100, 0}, {100, 999999999}, false},  // perhaps cut from later in that second
      {{100, 0}, {101, 1}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pc::ChangeTimeVouches(c.changed, c.listedAt), c.vouches)
        << c.changed.tv_sec << "." << c.changed.tv_nsec << " listed at " << c.listedAt.tv_sec << "."
        << c.listedAt.tv_nsec;
  }
}

/*
 * Runs `kipa mount` on a small machine home and checks what it prints, what it refuses and which
 * medium the DOS state holds afterwards. The cases call MountCommand through the fixture's Mount,
 * where a refusal arrives as an exception. The session case goes through RunKipa instead, where a
 * refusal becomes an exit code and one line on the error stream. MediumIn reads the stored state
 * back after a command, so a case sees what the next command would find.
 */
#include "loader/mount.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "hardware/dos_state.hpp"
#include "hardware/drives.hpp"
#include "kipa/kipa_command.hpp"
#include "kipa/kipa_init.hpp"
#include "loader/job_check.hpp"
#include "support/scoped_environment.hpp"
#include "support/scoped_umask.hpp"
#include "support/temporary_directory.hpp"

namespace loader {
using kipa::InitHome;
using kipa::kExitRefused;
using kipa::RunKipa;
namespace {

namespace fs = std::filesystem;

// Drive numbers count from 1 for A:.
constexpr int kA = 1, kB = 2;

// A machine home with the diskette drives A: (labelled DAROA in machine.toml) and B: and the
// hard disk C:, diskettes beside it, and the medium PAYDISK named in [media].
class MountTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // C: has no `removable` and so counts as a fixed disk. Only A: has a volume label and only B:
    // a size, which lets the tests tell a drive's own settings from those of a medium.
    std::ofstream(home_ / "machine.toml") << R"([first_menu]
file = 'C:\MENUS\MAIN.MNU'
[drives.A]
path = "drives/A"
volume = "DAROA"
removable = true
[drives.B]
path = "drives/B"
removable = true
size = "1.44M"
[drives.C]
path = "drives/C"
[media]
PAYDISK = "diskettes/pay"
[[users]]
code = "ABCDE"
level = 0
)";
    // The directory behind PAYDISK is not made here: a test that mounts it calls Diskette("pay")
    // first.
    for (const char* drive : {"A", "B", "C"}) fs::create_directories(home_ / "drives" / drive);
    InitHome(home_);
  }

  // Makes the directory if need be and keeps what is already in it. The path comes back canonical
  // because the tests compare it with the command's output and the stored host directory.
  fs::path Diskette(const std::string& name) {
    fs::path dir = home_ / "diskettes" / name;
    fs::create_directories(dir);
    return fs::canonical(dir);
  }
  // Runs kipa mount; the output goes to out_ and err_.
  int Mount(std::vector<std::string> args, MediaChoice choice = MediaChoice::kAnyDirectory) {
    // The command's own name comes first in the list, as in the lists the session case gives
    // RunKipa.
    args.insert(args.begin(), "mount");
    // Both streams are emptied so that a test sees the output of the last call alone.
    out_.str("");
    err_.str("");
    return MountCommand(pc::MachineHome(home_), args, choice, out_, err_);
  }
  // The reason a refused kipa mount gives.
  std::string Refusal(std::vector<std::string> args) {
    // A wrong argument list does not throw but returns kExitUsage, so it ends as "(not refused)",
    // a text that matches none of the expected reasons.
    try {
      Mount(std::move(args));
    } catch (const std::exception& refusal) {
      return refusal.what();
    }
    return "(not refused)";
  }
  // Opens the DOS state anew on each call and lets go of it before returning, so it shows what the
  // last command stored. An empty drive gives nothing.
  std::optional<pc::Medium> MediumIn(int drive) {
    pc::StateFile file = pc::MachineHome(home_).OpenDos();
    return pc::DosState(file.bytes()).MediumIn(drive);
  }

  testing_machine::TemporaryDirectory temporary_;
  fs::path home_ = fs::canonical(temporary_.path());
  std::ostringstream out_, err_;
};

TEST_F(MountTest, ALabelGivenAtMountStaysWithTheDirectory) {
  fs::path stock = Diskette("stock");
  // Drive letter and label are given in the wrong case on purpose: `a:` and `Stock` have to come
  // out as A: and STOCK.
  ASSERT_EQ(Mount({"a:", stock.string(), "--label", "Stock"}), 0);
  EXPECT_EQ(out_.str(), "A: now holds " + stock.string() + ", labelled STOCK\n");
  ASSERT_TRUE(MediumIn(kA));
  EXPECT_EQ(MediumIn(kA)->hostDirectory, stock);
  EXPECT_EQ(MediumIn(kA)->volumeLabel, "STOCK");

  ASSERT_EQ(Mount({"A:"}), 0);
  EXPECT_EQ(out_.str(), "A: is empty\n");
  EXPECT_FALSE(MediumIn(kA));

  // No --label this time and B: has none of its own, so STOCK can only come from the label file
  // that the first mount left in the directory.
  ASSERT_EQ(Mount({"B:", stock.string()}), 0);  // the same diskette in the other drive
  EXPECT_EQ(MediumIn(kB)->volumeLabel, "STOCK");

  // DOS does not see the label file among the diskette's files.
  pc::MachineConfig config = pc::MachineHome(home_).LoadConfig();
  // Must stay open as long as dos and drives are in use, since dos works on its bytes.
  pc::StateFile file = pc::MachineHome(home_).OpenDos();
  pc::DosState dos(file.bytes());
  pc::Drives drives(config, dos);
  ASSERT_TRUE(drives.ListDirectory(kB, "\\"));
  EXPECT_TRUE(drives.ListDirectory(kB, "\\")->empty());
}

TEST_F(MountTest, TheLabelFileHasMode0644WhateverTheUmask) {
  fs::path stock = Diskette("stock");
  // A file asked for with 0666 would get 0666 under the first mask and 0600 under the second, so a
  // mode left to the umask fails in at least one round.
  for (mode_t mask : {mode_t{0}, mode_t{077}}) {
    {
      testing_machine::ScopedUmask umask(mask);
      ASSERT_EQ(Mount({"A:", stock.string(), "--label", "STOCK"}), 0) << err_.str();
    }
    EXPECT_EQ(testing_machine::FileMode(stock / kLabelFileName), 0644u) << mask;
  }
}

TEST_F(MountTest, WithoutALabelFileOnlyTheDrivesOwnDirectoryHasOne) {
  ASSERT_EQ(Mount({"A:", Diskette("blank").string()}), 0);
  EXPECT_EQ(MediumIn(kA)->volumeLabel, "");
  EXPECT_NE(out_.str().find("with no label"), std::string::npos);
  ASSERT_EQ(Mount({"A:", (home_ / "drives" / "A").string()}), 0);
  EXPECT_EQ(MediumIn(kA)->volumeLabel, "DAROA");  // as machine.toml gives it
  // A: still holds the same directory: one directory may be in two drives at once.
  ASSERT_EQ(Mount({"B:", (home_ / "drives" / "A").string()}), 0);
  EXPECT_EQ(MediumIn(kB)->volumeLabel, "");  // that label belongs to A:'s own directory
}

TEST_F(MountTest, WithoutArgumentsShowsTheDrivesAndTheirMedia) {
  ASSERT_EQ(Mount({"B:"}), 0);
  ASSERT_EQ(Mount({}), 0);
  // The label column is 13 wide, the longest label of 11 characters and two blanks: DAROA is
  // followed by 8 blanks, "(no label)" by 3.
  EXPECT_EQ(out_.str(), "A:  diskette    DAROA        " + (home_ / "drives/A").string() +
                            "\n"
                            "B:  diskette    (empty)\n"
                            "C:  fixed disk  (no label)   " +
                            (home_ / "drives/C").string() + "\n");
}

TEST_F(MountTest, RefusesWhatCannotBeMountedAndLeavesTheDriveAsItWas) {
  fs::path stock = Diskette("stock");
  std::ofstream(home_ / "plain-file") << "x";
  fs::path badLabel = Diskette("bad-label");
  std::ofstream(badLabel / ".daro-label") << "NO*GOOD\n";
  fs::path locked = Diskette("locked");
  // Without write permission no label file can be made in the directory, so a mount with --label
  // has to fail as on a write-protected diskette.
  fs::permissions(locked, fs::perms::owner_write, fs::perm_options::remove);

  struct Case {
    std::vector<std::string> args;
    std::string reason;
  };
  // TWELVECHARSX has 12 characters, one over the limit. The stock directory itself is mountable,
  // so in the --label rows the label alone is the reason.
  const Case cases[] = {
      {{"C:", stock.string()}, "drive C: is a fixed disk"},
      {{"D:", stock.string()}, "there is no drive D:"},
      {{"A:", (home_ / "missing").string()}, "no such directory: "},
      {{"A:", (home_ / "plain-file").string()}, "is not a directory"},
      {{"A:", stock.string(), "--label", "TWELVECHARSX"}, "at most 11 characters"},
      {{"A:", stock.string(), "--label", "PAY*"}, "cannot hold '*'"},
      {{"A:", stock.string(), "--label", "PAY.DISK"}, "cannot hold '.'"},
      {{"A:", stock.string(), "--label", " PAY"}, "cannot begin or end with a blank"},
      {{"A:", stock.string(), "--label", ""}, "at least one character"},
      {{"A:", badLabel.string()}, "holds no valid label"},
      {{"A:", locked.string(), "--label", "LOCKED"}, "write-protected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    EXPECT_NE(Refusal(c.args).find(c.reason), std::string::npos) << Refusal(c.args);
    // A: is looked at after the C: and D: rows too: no refusal may change another drive.
    ASSERT_TRUE(MediumIn(kA));
    EXPECT_EQ(MediumIn(kA)->volumeLabel, "DAROA");
  }
  // A refused label must be caught before anything is written, or the next mount of the directory
  // would pick it up.
  EXPECT_FALSE(fs::exists(stock / ".daro-label"));
  EXPECT_FALSE(fs::exists(locked / ".daro-label"));
  fs::permissions(locked, fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(MountTest, AMediumNamedInMachineTomlGoesInWithItsNameAsLabel) {
  fs::path pay = Diskette("pay");
  std::ofstream(pay / ".daro-label") << "OLDNAME\n";  // the name in [media] holds
  // The name is found in lower case too, while the label is spelled as in [media].
  ASSERT_EQ(Mount({"A:", "paydisk"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "A: now holds " + pay.string() + ", labelled PAYDISK\n");
  EXPECT_EQ(MediumIn(kA)->hostDirectory, pay);
  EXPECT_EQ(MediumIn(kA)->volumeLabel, "PAYDISK");
  EXPECT_NE(Refusal({"A:", "PAYDISK", "--label", "OTHER"}).find("has its name as its label"),
            std::string::npos);
  // The name still leads to its directory after that is gone, and the refusal gives the host path,
  // not the name.
  fs::remove_all(pay);
  EXPECT_NE(Refusal({"A:", "PAYDISK"}).find("no such directory: " + pay.string()),
            std::string::npos);
}

// Inside a session the drives are all an operator reaches, so a command line there (a menu
// entry, the DOS prompt, a queued job) puts only media of [media] into them. A refusal exits 2:
// JOBQ.BAT's IF lines take 1 for "run the previous job again".
TEST_F(MountTest, InsideASessionOnlyNamedMediaGoIn) {
  fs::path stock = Diskette("stock");
  fs::path pay = Diskette("pay");
  testing_machine::ScopedEnvironment environment;
  // RunKipa is given no home, unlike MountCommand; it finds this one through the environment.
  environment.Set("DARO_HOME", home_.c_str());
  struct Case {
    bool inSession;
    std::vector<std::string> args;
    int exitCode;
    std::string shown;       // on out_ for 0, else on err_
    std::string labelAfter;  // the label of the medium in A: afterwards, "" for none
  };
  // The rows run in order on one home, and each starts from the labelAfter of the row before:
  // PAYDISK goes in, A: is emptied, the refused C: mount leaves it empty. An empty labelAfter also
  // stands for a medium without a label, as in the row that mounts stock outside a session.
  const Case cases[] = {
      {true,
       {"MOUNT", "A:", stock.string()},
       kExitSkipJob,
       "kipa: mount: inside a session a drive takes only a medium named in [media] of "
       "machine.toml; '" +
           stock.string() + "' is none of them (PAYDISK)\n",
       "DAROA"},
      {true, {"MOUNT", "A:", "/etc"}, kExitSkipJob, "'/etc' is none of them", "DAROA"},
      {true, {"MOUNT", "A:", "NOSUCH"}, kExitSkipJob, "'NOSUCH' is none of them", "DAROA"},
      {true, {"MOUNT", "A:", "drives/A"}, kExitSkipJob, "is none of them", "DAROA"},
      {true, {"MOUNT", "C:", "PAYDISK"}, kExitSkipJob, "drive C: is a fixed disk", "DAROA"},
      {true, {"MOUNT", "A:", "PAYDISK"}, 0, "labelled PAYDISK", "PAYDISK"},
      {true, {"MOUNT", "A:"}, 0, "A: is empty", ""},
      {false, {"MOUNT", "C:", stock.string()}, kExitRefused, "drive C: is a fixed disk", ""},
      {false, {"MOUNT", "A:", stock.string()}, 0, "A: now holds " + stock.string(), ""},
      {false, {"MOUNT", "A:", "PAYDISK"}, 0, "labelled PAYDISK", "PAYDISK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.inSession ? "in a session: " : "outside: ") + c.args.back());
    environment.Set("DARO_SESSION", c.inSession ? "1" : nullptr);
    out_.str("");
    err_.str("");
    EXPECT_EQ(RunKipa(c.args, out_, err_), c.exitCode);
    std::string shown = c.exitCode == 0 ? out_.str() : err_.str();
    EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
    // The search above accepts a part of the text, so the newlines are counted to hold a refusal
    // to a single line.
    if (c.exitCode != 0) {
      EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1) << shown;
    }
    EXPECT_EQ(MediumIn(kA) ? MediumIn(kA)->volumeLabel : "", c.labelAfter);
  }
}

// A diskette is as large as its drive's `size`, unless --size says otherwise; dos.bin keeps it.
TEST_F(MountTest, ADisketteTakesTheDrivesSizeOrItsOwn) {
  fs::path stock = Diskette("stock");
  fs::path pay = Diskette("pay");
  // 1.44M counts as 1440 KB, a thousand to the M, and is printed as 1.44M again.
  EXPECT_EQ(MediumIn(kB)->capacityKb, 1440u);  // the drive's own, from kipa init
  EXPECT_EQ(MediumIn(kA)->capacityKb, 0u);     // A: has none: the host's space
  ASSERT_EQ(Mount({"B:", stock.string()}), 0);
  EXPECT_EQ(MediumIn(kB)->capacityKb, 1440u);
  EXPECT_EQ(out_.str(), "B: now holds " + stock.string() + ", with no label, 1.44M\n");
  // --size beats the size of the drive. The suffix may be in lower case, and a bare number, as in
  // the next mount, is in KB.
  ASSERT_EQ(Mount({"B:", "PAYDISK", "--size", "360k"}), 0);
  EXPECT_EQ(MediumIn(kB)->capacityKb, 360u);
  ASSERT_EQ(Mount({"A:", stock.string(), "--size", "100"}), 0);
  EXPECT_EQ(MediumIn(kA)->capacityKb, 100u);
  ASSERT_EQ(Mount({}), 0);
  EXPECT_NE(out_.str().find("PAYDISK      " + pay.string() + "  360K\n"), std::string::npos)
      << out_.str();
  ASSERT_EQ(Mount({"A:"}), 0);
  EXPECT_FALSE(MediumIn(kA));
  // Unlike the label, a size does not stay with the directory: stock had 100 KB at its last mount
  // and now takes the drive's 0.
  ASSERT_EQ(Mount({"A:", stock.string()}), 0);
  EXPECT_EQ(MediumIn(kA)->capacityKb, 0u);  // an emptied drive keeps no size of the last one
}

TEST_F(MountTest, AWrongArgumentListShowsTheUsage) {
  // These return kExitUsage and do not throw. Z: fails here, while D: with a directory is a good
  // list that is refused for the missing drive. No test makes `dir`, so the list is judged before
  // the directory is looked for.
  const std::vector<std::string> cases[] = {{"Z:"},
                                            {"AB:"},
                                            {"A:", "dir", "extra"},
                                            {"A:", "--label", "X"},
                                            {"A:", "dir", "--label"},
                                            {"A:", "dir", "--force"},
                                            {"A:", "dir", "--size", "1.5M"},
                                            {"A:", "dir", "--size"},
                                            {"A:", "--size", "360K"}};
  for (const auto& args : cases) {
    SCOPED_TRACE(args[0] + " ... " + args.back());
    EXPECT_EQ(Mount(args), kExitUsage);
    EXPECT_NE(err_.str().find("usage: kipa mount"), std::string::npos) << err_.str();
  }
}

}  // namespace
}  // namespace loader

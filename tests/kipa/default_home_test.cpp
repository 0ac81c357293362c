/*
 * Checks the making of a new machine home, first through CreateDefaultHome and then through the
 * kipa init command around it. The files made are read back with the machine's own readers for the
 * configuration, the menus and the file specs, so the tests show that the parts fit together and
 * not only that they exist. A sign-on code is either given, and then never repeated to the caller,
 * or generated and handed back once. Refusals have to leave the disk as it was.
 */
#include "kipa/default_home.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "checks/validate_spec.hpp"
#include "hardware/drive_flags.hpp"
#include "hardware/resident_layout.hpp"
#include "home/machine_config_file.hpp"
#include "home/machine_home.hpp"
#include "kipa/kipa_command.hpp"
#include "kipa/sign_on_code.hpp"
#include "loader/menu_build.hpp"
#include "menus/menu_text.hpp"
#include "support/file_contents.hpp"
#include "support/scoped_environment.hpp"
#include "support/temporary_directory.hpp"

namespace kipa {

using state::CommandClass;

namespace {

using testing_machine::FileContents;

namespace fs = std::filesystem;

using testing_machine::FileMode;

class DefaultHomeTest : public ::testing::Test {
 protected:
  // Only names the home, since making it is the work under test; the blank in the name tries paths
  // that hold one.
  void SetUp() override { home_ = root_.path() / "new home"; }

  fs::path DriveC() const { return home_ / "drives/C"; }

  testing_machine::TemporaryDirectory root_;
  fs::path home_;
};

TEST_F(DefaultHomeTest, MakesACompleteHome) {
  // Nothing is returned for a code the caller gave; a value comes back only when the code was
  // generated.
  EXPECT_EQ(CreateDefaultHome(home_, "K1p@z"), std::nullopt);

  // Each program's place on drive C: holds a plain text file of one line that names the program,
  // neither a link nor executable.
  const std::pair<const char*, const char*> stubs[] = {
      {"DARO/DARO.EXE", "daro"},
      {"COMMAND.COM", "daro-command"},
      {"QUEUE/KIPA.EXE", "kipa"},
      {"UTIL/TELO.EXE", "telo"},
  };
  for (const auto& [onDrive, program] : stubs) {
    fs::path file = DriveC() / onDrive;
    EXPECT_FALSE(fs::is_symlink(file)) << file;
    EXPECT_EQ(FileContents(file), "daro-program " + std::string(program) + "\n");
    EXPECT_EQ(FileMode(file), 0644u) << file;
  }
  // In a batch file IF ERRORLEVEL n holds for any status of n or more, so the tests must run from
  // 3 down to 1. A status of 2 fails the first and goes to JOB01; were 1 tested first, it would
  // catch 2 and 3 as well.
  EXPECT_EQ(FileContents(DriveC() / "QUEUE/JOBQ.BAT"),
            "ECHO OFF\r\n"
            ":JOB00\r\n"
            "ECHO \nLoading DARO\r\n"
            "CD C:\\QUEUE\r\n"
            "C:KIPA 2,C:,,\\DARO\\,DARO.EXE\r\n"
            "IF ERRORLEVEL 3 GOTO JOB00\r\n"
            "IF ERRORLEVEL 2 GOTO JOB01\r\n"
            "IF ERRORLEVEL 1 GOTO JOB00\r\n"
            "C:DARO.EXE\r\n"
            ":JOB01\r\n"
            "GOTO JOB00\r\n"
            ":END\r\n"
            "ECHO \nDARO Terminated\r\n");
  EXPECT_TRUE(fs::is_directory(home_ / "drives/A"));
  EXPECT_TRUE(fs::is_directory(home_ / "drives/B"));
  // Only the bits of the group and of others are looked at: they must have no access to the home.
  EXPECT_EQ(FileMode(home_) & 077, 0u);

  pc::MachineHome home(home_);
  EXPECT_EQ(FileMode(home.ConfigFile()), 0600u);
  pc::MachineConfig config = pc::LoadMachineConfig(home.ConfigFile());
  ASSERT_EQ(config.users.size(), 1u);
  EXPECT_EQ(config.users[0].code, "K1p@z");
  EXPECT_EQ(config.users[0].level, 0);
  // Each drive is optional and is dereferenced below, so the test stops here if one is missing.
  ASSERT_TRUE(config.drives[0] && config.drives[1] && config.drives[2]);
  EXPECT_EQ(config.drives[0]->tableByte & pc::kDriveVolumeChecked, pc::kDriveVolumeChecked);
  EXPECT_TRUE(config.drives[1]->removable);
  EXPECT_EQ(config.drives[2]->tableByte, 0xF0);
  // The drives array counts from 0 but DriveDirectory from 1: drives[2] and DriveDirectory(3) are
  // both C:.
  EXPECT_EQ(config.DriveDirectory(3), DriveC());
  // The diskettes the drives start with can be put back by name.
  ASSERT_EQ(config.media.size(), 2u);
  EXPECT_EQ(config.FindMedium("DAROA")->hostDirectory, config.DriveDirectory(1));
  EXPECT_EQ(config.FindMedium("DAROB")->hostDirectory, config.DriveDirectory(2));
  EXPECT_EQ(config.firstMenu.fileSpec, "C:\\MENUS\\MAIN.MNU");
  EXPECT_EQ(config.homeMenu.title, config.firstMenu.title);
  using Pair = std::pair<std::string, std::string>;
  EXPECT_EQ(config.environment, (std::vector<Pair>{{"COMSPEC", "C:\\COMMAND.COM"},
                                                   {"JSPEC", "C:\\QUEUE\\"},
                                                   {"DSPEC", "C:\\DARO\\"},
                                                   {"MSPEC", "C:\\UTIL\\"},
                                                   {"PATH", "C:\\;C:\\UTIL"}}));

  // The state files are filled, the user in stored form.
  pc::OpenedMachine opened = home.Open();
  auto resident = opened.resident.bytes();
  // The five bytes from 361 on hold the first user's code, in the form StoredSignOnCode gives it
  // and not as it was typed.
  EXPECT_EQ(std::string(resident.begin() + 361, resident.begin() + 366), StoredSignOnCode("K1p@z"));
}

// What a menu entry names, and the file on C: it needs (none for an internal command).
struct ExpectedEntry {
  // Counts from 1, as on the menu; the record is found at number - 1.
  int number;
  state::CommandClass commandClass;
  // Relative to the folder of drive C: and written with the host's slashes.
  const char* fileOnC;
};

// Every entry of a default menu checks on the new machine's drive table and finds its file.
void ExpectEntries(const fs::path& driveC, const std::string& menuName,
                   const std::vector<ExpectedEntry>& expected) {
  std::string bytes = FileContents(driveC / "MENUS" / menuName);
  // A menu file has this size however many entries are used. A failed ASSERT leaves only this
  // helper; the calling test goes on.
  ASSERT_EQ(bytes.size(), 7093u) << menuName;
  menus::DecodedMenuFile menu = menus::DecodeMenuFile(bytes);
  ASSERT_EQ(menu.error, "");
  // The configuration lies two folders above drive C:, past "C" and "drives". The specs are
  // checked against the drives it defines.
  pc::MachineConfig config =
      pc::LoadMachineConfig(driveC.parent_path().parent_path() / "machine.toml");
  checks::SpecContext context = loader::MenuSpecContext(&config);
  int used = 0;
  // Counts every record that names a file, so an entry that the expected list leaves out fails the
  // test too.
  for (const state::MenuRecord& record : menu.records) used += record.fileSpec.empty() ? 0 : 1;
  EXPECT_EQ(used, static_cast<int>(expected.size())) << menuName;
  for (const ExpectedEntry& entry : expected) {
    const state::MenuRecord& record = menu.records[static_cast<std::size_t>(entry.number - 1)];
    EXPECT_FALSE(record.title.empty()) << menuName << " " << entry.number;
    state::SpecParts parts = checks::ValidateSpec(record.fileSpec, context);
    EXPECT_EQ(parts.resultCode, 0) << record.fileSpec;
    EXPECT_EQ(parts.commandClass, entry.commandClass) << record.fileSpec;
    if (entry.fileOnC != nullptr) {
      EXPECT_TRUE(fs::is_regular_file(driveC / entry.fileOnC)) << entry.fileOnC;
    }
  }
}

TEST_F(DefaultHomeTest, MenusOfEveryKindWithASubmenuAndItsWayBack) {
  ASSERT_EQ(CreateDefaultHome(home_, "K1p@z"), std::nullopt);
  using state::CommandClass;
  ExpectEntries(DriveC(), "MAIN.MNU",
                {{1, CommandClass::kBatchFile, "UTIL/LOOK.BAT"},
                 {2, CommandClass::kBatchFile, "UTIL/LOOK.BAT"},
                 {3, CommandClass::kBatchFile, "UTIL/LOOK.BAT"},
                 {4, CommandClass::kBatchFile, "UTIL/HELLO.BAT"},
                 {5, CommandClass::kBasicProgram, "UTIL/HELLO.BAS"},
                 {6, CommandClass::kProgram, "UTIL/TODAY.EXE"},
                 {7, CommandClass::kMenuFile, "MENUS/UTIL.MNU"}});
  ExpectEntries(DriveC(), "UTIL.MNU",
                {{1, CommandClass::kBatchFile, "UTIL/LOOK.BAT"},
                 {2, CommandClass::kBatchFile, "UTIL/LOOK.BAT"},
                 {3, CommandClass::kBatchFile, "UTIL/HELLO.BAT"},
                 {4, CommandClass::kProgram, "UTIL/TODAY.EXE"},
                 {41, CommandClass::kMenuFile, "MENUS/MAIN.MNU"}});

  // The main menu has no parent; the submenu's parent is the menu DARO shows first.
  pc::MachineConfig config = pc::LoadMachineConfig(home_ / "machine.toml");
  // Index 40 is entry 41, the place of the way back to a parent menu.
  EXPECT_EQ(menus::DecodeMenuFile(FileContents(DriveC() / "MENUS/MAIN.MNU")).records[40].title, "");
  state::MenuRecord parent =
      menus::DecodeMenuFile(FileContents(DriveC() / "MENUS/UTIL.MNU")).records[40];
  EXPECT_EQ(parent.title, config.firstMenu.title);
  EXPECT_EQ(parent.fileSpec, config.firstMenu.fileSpec);

  EXPECT_EQ(FileContents(DriveC() / "UTIL/HELLO.BAT"),
            "@ECHO OFF\r\nECHO Hello from a batch file on drive C:\r\nPAUSE\r\n");
  // In spite of its name this is a shell script for the host, so its lines end in a bare line
  // feed: with a carriage return after /bin/sh the interpreter would not be found. The batch files
  // keep the CR LF of DOS.
  EXPECT_EQ(FileContents(DriveC() / "UTIL/TODAY.EXE"),
            "#!/bin/sh\ndate \"$@\"\nprintf 'Strike Enter when ready . . . '\nread answer\n");
  // The host runs this file itself, so it needs the execute bits that the one-line program files
  // do without.
  EXPECT_EQ(FileMode(DriveC() / "UTIL/TODAY.EXE"), 0755u);
}

TEST_F(DefaultHomeTest, GeneratesACodeWhenNoneIsGiven) {
  auto code = CreateDefaultHome(home_, std::nullopt);
  ASSERT_TRUE(code);
  ASSERT_EQ(code->size(), 5u);
  for (char c : *code) EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) << *code;
  // The code handed back has to be the one in the configuration, or nobody could sign on with it.
  EXPECT_EQ(pc::LoadMachineConfig(home_ / "machine.toml").users.at(0).code, *code);
}

TEST_F(DefaultHomeTest, ModesAreExplicitWhateverTheUmask) {
  // A mask of 0 takes no bits away, and 0277 takes all but the owner's read and execute. Under it
  // a plain create would make 0755 into 0500 and 0600 into 0400, so the modes below can come out
  // right only if they are set explicitly.
  for (mode_t mask : {mode_t{0}, mode_t{0277}}) {
    fs::path dir = root_.path() / ("umask " + std::to_string(mask));
    fs::create_directory(dir);  // an existing directory, as `kipa init --default DIR` may get
    // The umask belongs to the whole process, so it is changed for this one call and put back
    // before anything else makes a file.
    mode_t old = ::umask(mask);
    CreateDefaultHome(dir, "AAAAA");
    ::umask(old);
    SCOPED_TRACE(mask);
    EXPECT_EQ(FileMode(dir), 0700u);
    for (const char* folder : {"drives", "drives/A", "drives/C", "drives/C/QUEUE", "drives/C/DARO"})
      EXPECT_EQ(FileMode(dir / folder), 0755u) << folder;
    for (const char* file : {"machine.toml", "resident.bin", "video.bin", "dos.bin"})
      EXPECT_EQ(FileMode(dir / file), 0600u) << file;
    EXPECT_EQ(FileMode(dir / "drives/C/COMMAND.COM"), 0644u);
  }
}

TEST_F(DefaultHomeTest, RefusesAHomeThatExists) {
  ASSERT_EQ(CreateDefaultHome(home_, "AAAAA"), std::nullopt);
  std::string before = FileContents(home_ / "machine.toml");
  EXPECT_THROW(CreateDefaultHome(home_, "BBBBB"), pc::MachineHomeError);
  // The user's code is in this file, so the refused second call must not have put BBBBB into it.
  EXPECT_EQ(FileContents(home_ / "machine.toml"), before);
}

TEST_F(DefaultHomeTest, RefusesABadCodeBeforeWritingAnything) {
  // One too short, one with a blank, one too long: a code has five characters.
  for (const char* code : {"ABCD", "AB CD", "ABCDEF"}) {
    try {
      CreateDefaultHome(home_, code);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
      // The message may say what is wrong but must not repeat the code, which could end up on a
      // screen or in a log.
      EXPECT_EQ(std::string(error.what()).find(code), std::string::npos);
    }
  }
  // The code is checked before the first folder is made, so a second try with a good one does not
  // meet half a home.
  EXPECT_FALSE(fs::exists(home_));
}

struct KipaRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the command inside the test's own process, with its output and its errors caught apart.
KipaRun RunWith(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int status = RunKipa(args, out, err);
  return {status, out.str(), err.str()};
}

TEST_F(DefaultHomeTest, CommandLineUsageErrorsExitWithStatus2) {
  // In turn: no command, an unknown one, an unknown option, --default without its folder, --code
  // without --default, and --default given twice.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"init", "--bogus"},
      {"init", "--default"},
      {"init", "--code", "ABCDE"},
      {"init", "--default", home_.string(), "--default", home_.string()},
  };
  for (const auto& args : cases) {
    KipaRun run = RunWith(args);
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_NE(run.err.find("usage: kipa init"), std::string::npos) << run.err;
  }
  EXPECT_FALSE(fs::exists(home_));
}

TEST_F(DefaultHomeTest, CommandLineRefusalsAreOneLineAndExit1) {
  KipaRun badCode = RunWith({"init", "--default", home_.string(), "--code", "A CDE"});
  EXPECT_EQ(badCode.status, kExitRefused);
  EXPECT_TRUE(badCode.err.starts_with("kipa: --code: "));
  // Exactly one line end, so the refusal is a single line without the usage text.
  EXPECT_EQ(std::count(badCode.err.begin(), badCode.err.end(), '\n'), 1);
  EXPECT_EQ(badCode.err.find("A CDE"), std::string::npos);

  ASSERT_EQ(RunWith({"init", "--default", home_.string(), "--code", "ABCDE"}).status, 0);
  KipaRun again = RunWith({"init", "--default", home_.string()});
  EXPECT_EQ(again.status, kExitRefused);
  EXPECT_NE(again.err.find("already holds a machine.toml"), std::string::npos);
}

TEST_F(DefaultHomeTest, CommandLineShowsAGeneratedCodeOnce) {
  KipaRun run = RunWith({"init", "--default", home_.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // A generated code cannot be known beforehand, so it is taken from the configuration and then
  // looked for in the output.
  std::string code = pc::LoadMachineConfig(home_ / "machine.toml").users.at(0).code;
  EXPECT_NE(run.out.find("is: " + code + "\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("not shown again"), std::string::npos);

  // A given code is the caller's own: it is not echoed.
  fs::path other = root_.path() / "other";
  KipaRun given = RunWith({"init", "--default", other.string(), "--code", "QWERT"});
  ASSERT_EQ(given.status, 0);
  EXPECT_EQ(given.out.find("QWERT"), std::string::npos);
}

TEST_F(DefaultHomeTest, PlainInitUsesDaroHome) {
  ASSERT_EQ(CreateDefaultHome(home_, "AAAAA"), std::nullopt);
  {
    // The block closes the state file before kipa init opens the same home.
    pc::StateFile resident = pc::MachineHome(home_).OpenResident();
    resident.bytes()[1] = 1;  // somebody signed on
  }
  testing_machine::ScopedEnvironment environment;
  environment.Set("DARO_HOME", home_.c_str());
  KipaRun run = RunWith({"init"});
  // Names a folder that was never made, so plain init has to refuse it and point to the command
  // that makes a home.
  environment.Set("DARO_HOME", (root_.path() / "missing").c_str());
  KipaRun missing = RunWith({"init"});

  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(pc::MachineHome(home_).OpenResident().bytes()[1], 0);  // a cold start
  EXPECT_EQ(missing.status, kExitRefused);
  EXPECT_NE(missing.err.find("kipa init --default"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace kipa

#include "dos/dos_file.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/file_contents.hpp"
#include "support/test_shell.hpp"

namespace dos {
namespace {

using testing_machine::FileContents;
using testing_machine::RunErrorOf;

namespace fs = std::filesystem;

constexpr int kA = 1, kC = 3;

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class DosFileTest : public ::testing::Test {
 protected:
  fs::path Host(int drive) const { return t.test.DriveDirectory(drive); }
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
  ASSERT_EQ(t.dos.DirectoryFunction(DosServices::kChangeDirectory, path, kA), 0);

  DosFile file(t.dos, "a:PAY.MNU", DosFile::Mode::kOpenExisting);
  std::vector<std::uint8_t> bytes(4);
  file.ReadAt(3, bytes);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "3456");
  EXPECT_EQ(file.Size(), 10u);
  EXPECT_EQ(file.drive(), kA);

  file.WriteAt(12, Bytes("AB"));  // behind the end: the gap reads as zeros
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
    EXPECT_EQ(file.Size(), 4u);
  }
  DosFile emptied(t.dos, "C:\\NEW.MNU", DosFile::Mode::kCreateEmpty);
  EXPECT_EQ(emptied.Size(), 0u);
}

TEST_F(DosFileTest, FailuresAreRunErrors) {
  std::ofstream(Host(kC) / "SHORT.MNU") << "abc";
  DosFile shortFile(t.dos, "C:SHORT.MNU", DosFile::Mode::kOpenExisting);
  std::vector<std::uint8_t> bytes(5);
  EXPECT_EQ(RunErrorOf([&] { shortFile.ReadAt(0, bytes); }), kInputPastEndOfFile);
  EXPECT_EQ(RunErrorOf([&] { shortFile.ReadAt(100, bytes); }), kInputPastEndOfFile);

  struct Case {
    const char* name;
    DosFile::Mode mode;
    int error;
  };
  const Case cases[] = {
      {"C:MISSING.MNU", DosFile::Mode::kOpenExisting, 53},
      {"C:\\NODIR\\X.MNU", DosFile::Mode::kOpenOrCreate, 53},
      {"E:X.MNU", DosFile::Mode::kOpenOrCreate, 68},  // no such drive
      {"1:X.MNU", DosFile::Mode::kOpenOrCreate, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunErrorOf([&] { DosFile(t.dos, c.name, c.mode); }), c.error) << c.name;
  }
  t.test.machine().drives.Mount(kA, std::nullopt);
  EXPECT_EQ(RunErrorOf([&] { DosFile(t.dos, "A:X.MNU", DosFile::Mode::kOpenOrCreate); }), 71);
}

TEST_F(DosFileTest, ProtectedMediumIsReadButNotWrittenUntilTheProtectionGoes) {
  std::ofstream(Host(kA) / "PAY.MNU") << "old";
  Protect(kA, true);
  EXPECT_EQ(RunErrorOf([&] { DosFile(t.dos, "A:NEW.MNU", DosFile::Mode::kOpenOrCreate); }), 70);
  DosFile file(t.dos, "A:PAY.MNU", DosFile::Mode::kOpenOrCreate);
  std::vector<std::uint8_t> bytes(3);
  file.ReadAt(0, bytes);
  EXPECT_EQ(RunErrorOf([&] { file.WriteAt(0, Bytes("new")); }), 70);
  EXPECT_EQ(FileContents(Host(kA) / "PAY.MNU"), "old");

  Protect(kA, false);
  file.WriteAt(0, Bytes("new"));
  EXPECT_EQ(FileContents(Host(kA) / "PAY.MNU"), "new");
}

}  // namespace
}  // namespace dos

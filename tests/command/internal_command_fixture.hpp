#pragma once
// A command processor on the test machine: the internal commands run against its drives,
// write to a buffer console, and read the lines and keys the test scripts.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "command/internal_commands.hpp"
#include "support/buffer_console.hpp"
#include "support/file_contents.hpp"
#include "support/test_machine.hpp"

namespace testing_machine {

constexpr int kA = 1, kB = 2, kC = 3;

class InternalCommandTest : public ::testing::Test {
 protected:
  ~InternalCommandTest() override {
    for (int drive : {kA, kB, kC}) {  // so the temporary directory can go
      std::filesystem::permissions(Host(drive), std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::add);
    }
  }

  // Runs "NAME tail" and gives what it wrote.
  std::string Run(std::string_view name, std::string_view tail = "") {
    console_.output.clear();
    command::RunInternalCommand(state_, name, tail);
    return console_.output;
  }

  std::filesystem::path Host(int drive, const std::filesystem::path& relative = {}) {
    return machine_.DriveDirectory(drive) / relative;
  }
  std::filesystem::path MakeFile(int drive, const std::filesystem::path& relative,
                                 const std::string& content = "data") {
    std::filesystem::path path = Host(drive, relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  std::string Content(int drive, const std::filesystem::path& relative) {
    return testing_machine::FileContents(Host(drive, relative));
  }
  bool Exists(int drive, const std::filesystem::path& relative) {
    return std::filesystem::exists(Host(drive, relative));
  }
  // Sets a file's local modification time.
  void SetTime(const std::filesystem::path& path, int year, int month, int day, int hour,
               int minute) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_isdst = -1;
    timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
  // A medium that may not be written: its directory has no write bit for its owner.
  void Protect(int drive) {
    std::filesystem::permissions(Host(drive), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
  }

  TestMachine machine_;
  BufferConsole console_;
  command::ProcessorState state_{machine_.machine().drives, command::DosEnvironment{}, console_,
                                 machine_.clock()};
};

}  // namespace testing_machine

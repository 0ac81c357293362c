#pragma once
// The command processor on the test machine: batch files and host scripts on its drives, what
// it writes in a buffer console, the keys and lines it reads from scripts.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "command/processor.hpp"
#include "support/buffer_console.hpp"
#include "support/file_contents.hpp"
#include "support/test_machine.hpp"

namespace testing_machine {

class ProcessorTest : public ::testing::Test {
 protected:
  static constexpr int kA = 1, kC = 3;

  // Runs a line as typed after /C and gives what was written.
  std::string Run(std::string_view line) {
    console_.output.clear();
    processor_.Execute(line);
    return console_.output;
  }
  std::filesystem::path Host(int drive, const std::filesystem::path& relative) {
    return machine_.DriveDirectory(drive) / relative;
  }
  std::filesystem::path MakeFile(int drive, const std::filesystem::path& relative,
                                 const std::string& content) {
    std::filesystem::path path = Host(drive, relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  // A host program: a shell script that the processor starts like any other.
  void MakeScript(int drive, const std::filesystem::path& relative, const std::string& body) {
    std::filesystem::path path = MakeFile(drive, relative, "#!/bin/sh\n" + body + "\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }
  std::string Content(int drive, const std::filesystem::path& relative) {
    return testing_machine::FileContents(Host(drive, relative));
  }

  static command::DosEnvironment Environment() {
    command::DosEnvironment environment;
    environment.Set("COMSPEC", "C:\\COMMAND.COM");
    environment.Set("PATH", "C:\\UTIL;A:\\");
    environment.hostPath = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    return environment;
  }

  TestMachine machine_;
  BufferConsole console_;
  command::ProcessorState state_{machine_.machine().drives, Environment(), console_,
                                 machine_.clock()};
  command::Processor processor_{state_};
};

}  // namespace testing_machine

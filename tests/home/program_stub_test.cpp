/*
 * Checks the small text files that stand in for a program: ProgramStubText writes one,
 * StubbedProgram reads the program's name back or returns nothing, and ExecutableFor turns a path
 * into the file to run. The tests compare results only; they start no program.
 */
#include "home/program_stub.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <string>

#include "support/temporary_directory.hpp"

namespace pc {
namespace {

namespace fs = std::filesystem;

class ProgramStubTest : public ::testing::Test {
 protected:
  // Overwrites the same file on each call, so the cases below do not depend on one another.
  fs::path Write(const std::string& text) {
    fs::path file = dir_.path() / "KIPA.EXE";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return file;
  }
  testing_machine::TemporaryDirectory dir_;
};

TEST_F(ProgramStubTest, TellsAStubFromEveryOtherFile) {
  struct Case {
    std::string text;
    std::optional<std::string> program;
  };
  // The match is strict: one blank, lower case, a known bare name and an end of line, where a
  // carriage return before the newline is accepted.
  const Case cases[] = {
      {ProgramStubText("kipa"), "kipa"},
      {ProgramStubText("daro-command"), "daro-command"},
      {"daro-program telo\r\n", "telo"},                // edited on DOS
      {"daro-program daro\nanything after\n", "daro"},  // the first line counts
      {"daro-program sh\n", std::nullopt},              // not one of DARO's programs
      {"daro-program ../kipa\n", std::nullopt},
      {"daro-program kipa", std::nullopt},  // no end of line: cut short
      {"daro-program  kipa\n", std::nullopt},
      {"daro-program kipa \n", std::nullopt},
      {"DARO-PROGRAM kipa\n", std::nullopt},
      {"#!/bin/sh\nexec \"/opt/daro/bin/kipa\" \"$@\"\n", std::nullopt},
      {"", std::nullopt},
      {"daro-program " + std::string(100, 'k') + "\n", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(StubbedProgram(Write(c.text)), c.program) << c.text;
}

TEST_F(ProgramStubTest, WhatIsNotARegularFileIsNoStubAndDoesNotBlock) {
  EXPECT_EQ(StubbedProgram(dir_.path() / "missing"), std::nullopt);
  EXPECT_EQ(StubbedProgram(dir_.path()), std::nullopt);
  fs::path fifo = dir_.path() / "FIFO.EXE";
  // Opening a FIFO for reading normally blocks until a writer opens it, and this test has none.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(StubbedProgram(fifo), std::nullopt);  // would hang if it waited for a writer
}

TEST_F(ProgramStubTest, AStubRunsTheProgramBesideTheRunningOneAnyOtherFileItself) {
  fs::path stub = Write(ProgramStubText("telo"));
  EXPECT_EQ(ExecutableFor(stub), OwnProgramDirectory() / "telo");
  // On Linux this link leads to the running executable, here the test itself, so the expected
  // directory is the test's own.
  EXPECT_EQ(OwnProgramDirectory(), fs::read_symlink("/proc/self/exe").parent_path());
  fs::path script = Write("#!/bin/sh\necho hi\n");
  // A file that is no stub comes back as the path given.
  EXPECT_EQ(ExecutableFor(script), script);
}

}  // namespace
}  // namespace pc

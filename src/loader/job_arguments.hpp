#pragma once
// What JOBQ.BAT tells the loader about the job it is about to run: the class digit alone
// ("1", an internal command), or the class with the job's place, "2,C:,LABEL,\DARO\,DARO.EXE"
// (drive, volume label, directory with its final backslash, name), which for the classes 3..5
// goes on with a comma and the job's parameters, "3,B:,,\,RUN.BAT, X".

#include <string>
#include <vector>

#include "state/spec_parts.hpp"

namespace loader {

struct JobArguments {
  state::CommandClass jobClass = state::CommandClass::kInternalCommand;
  int drive = 0;            // 1 = A
  std::string driveText;    // "C:"
  std::string volumeLabel;  // in upper case; empty when none is asked for
  std::string directory;    // "\DARO\": from the root, with its final backslash
  std::string fileName;     // "DARO.EXE"
  std::string parameters;   // " X": with the delimiter they begin with
};

// A loader line whose first word begins with a class digit 1..5 asks for a job check.
bool IsJobCheck(const std::vector<std::string>& args);

// The command processor splits the loader's command tail at blanks, so the tail is the
// arguments joined again by single blanks. Throws std::invalid_argument saying what is wrong.
JobArguments ParseJobArguments(const std::vector<std::string>& args);

}  // namespace loader

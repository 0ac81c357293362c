#pragma once
// The jobs that the session's JOBQ.BAT still holds behind a position in it, by their command
// texts, so that the operator can be told which jobs an interruption dropped.
//
// The batch file runs job 0 (the shell) and then jobs 1..n; the lines of job k follow its label
// :JOBkk, and the label after the last job is followed by the GOTO back to job 0. A job's text
// is that of its echo line ("ECHO " LF, "Loading " and the text); a job without one is named
// by its first line other than a CD line (a plain batch statement, or the call of the loader),
// except a job EXIT, which is named so and not by the line it is written as.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace command {

// The number of a label :JOBkk, or nothing for any other line.
std::optional<int> JobLabel(std::string_view line);

// The texts of the jobs whose label lies at or behind `offset`, in order. Nothing while the
// batch is still in job 0, whose jobs behind it are those of the last round: the shell writes
// the batch file anew before it ends. Throws std::system_error when the file cannot be read.
std::vector<std::string> JobsBehind(const std::filesystem::path& batch, std::uint64_t offset);

// The text of the first of those jobs, read no further than its own lines and the label after
// them, so that naming each job of a long queue as it starts does not read the whole rest.
std::optional<std::string> FirstJobBehind(const std::filesystem::path& batch, std::uint64_t offset);

}  // namespace command

#pragma once
// A job of the job log in one line of the list that `kipa log` shows: number, start
// (local time), how long it ran, how it ended, the command text.
//
//     Job  Started                   Ran  Status     Command
//       3  2026-12-22 10:00:05      1.2s  signal 11  C:\UTIL\CALC.EXE 7
//       4  2026-12-22 10:01:10         -  -          * user 2 (level 5) signed off by key
//
// A sign-on, sign-off or refused code takes the command's place, after a star.

#include <chrono>
#include <optional>
#include <string>

#include "job_log/job_log.hpp"
#include "processes/host_program.hpp"

namespace kipa {

// The line of column titles above the jobs.
std::string JobListHeader();

// "0", "3", "signal 11", or "not run" for a job the loader skipped.
std::string JobStatusText(const std::optional<pc::ProgramEnd>& end);

// "0.4s" and "59.9s" below a minute, then "1:05" and "1:02:03" (seconds cut, never rounded up).
std::string JobDurationText(std::chrono::milliseconds ran);

// "* user 2 (level 5) signed on", "* sign-on code refused", ...
std::string SignEventText(const pc::SignEvent& event);

// The line without a line end; the command text as UTF-8, its control bytes as the PC's glyphs.
std::string FormatJobLine(const job_log::JobRecord& record);

}  // namespace kipa

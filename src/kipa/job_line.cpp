#include "kipa/job_line.hpp"

#include <time.h>

#include <cstdio>

#include "base/cp437.hpp"

namespace kipa {
namespace {

std::string LocalTimeText(std::chrono::system_clock::time_point when) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  char text[32] = "";
  if (::localtime_r(&seconds, &local) != nullptr) {
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  }
  return text;
}

constexpr const char* kColumns = "%5s  %-19s  %8s  %-9s  ";

}  // namespace

std::string JobListHeader() {
  char columns[96];
  std::snprintf(columns, sizeof columns, kColumns, "Job", "Started", "Ran", "Status");
  return columns + std::string("Command");
}

std::string JobStatusText(const std::optional<pc::ProgramEnd>& end) {
  if (!end) return "not run";
  if (end->signal) return "signal " + std::to_string(*end->signal);
  return std::to_string(end->exitStatus);
}

std::string JobDurationText(std::chrono::milliseconds ran) {
  long long tenths = ran.count() / 100;
  long long seconds = tenths / 10;
  char text[32];
  if (seconds < 60) {
    std::snprintf(text, sizeof text, "%lld.%llds", seconds, tenths % 10);
  } else if (seconds < 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
  }
  return text;
}

std::string SignEventText(const pc::SignEvent& event) {
  std::string user =
      "* user " + std::to_string(event.user) + " (level " + std::to_string(event.level) + ")";
  switch (event.kind) {
    case pc::SignEventKind::kSignOn:
      return user + " signed on";
    case pc::SignEventKind::kSignOff:
      return user + " signed off by key";
    case pc::SignEventKind::kIdleSignOff:
      return user + " signed off by idle time";
    case pc::SignEventKind::kRefusedCode:
      break;
  }
  return "* sign-on code refused";
}

std::string FormatJobLine(const job_log::JobRecord& record) {
  char columns[96];
  if (record.signEvent) {
    std::snprintf(columns, sizeof columns, kColumns, std::to_string(record.number).c_str(),
                  LocalTimeText(record.started).c_str(), "-", "-");
    return columns + SignEventText(*record.signEvent);
  }
  std::snprintf(columns, sizeof columns, kColumns, std::to_string(record.number).c_str(),
                LocalTimeText(record.started).c_str(), JobDurationText(record.ran).c_str(),
                JobStatusText(record.end).c_str());
  return columns + pc::Cp437ToUtf8(record.commandText);
}

}  // namespace kipa

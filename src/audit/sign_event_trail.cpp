/*
 * Writes each sign event twice: as one line to the system log, then as a record to the job log.
 * The callback built at the end opens both logs on its first event and keeps them for later ones.
 */
#include "audit/sign_event_trail.hpp"

#include <syslog.h>
#include <unistd.h>

#include <exception>
#include <memory>
#include <optional>

namespace audit {
namespace {

std::string AccountId() {
  return std::to_string(::getuid());
}

}  // namespace

Station ThisStation(const pc::MachineHome& home) {
  return {home.dir().string(), AccountId()};
}

// A refused code names no user, so its line goes straight from the event's name to uid= and home=.
std::string SignEventLine(const pc::SignEvent& event, const Station& station) {
  std::string line(pc::SignEventName(event.kind));
  if (event.kind != pc::SignEventKind::kRefusedCode) {
    line += " user=" + std::to_string(event.user) + " level=" + std::to_string(event.level);
  }
  return line + " uid=" + station.uid + " home=" + station.home;
}

// The system log comes first, so the event is noted there even if the job log fails; that failure
// is logged as an error and not thrown on.
void SignEventTrail::Record(const pc::SignEvent& event,
                            std::chrono::system_clock::time_point when) {
  // A refused code is worth a look; the rest is routine.
  int severity = event.kind == pc::SignEventKind::kRefusedCode ? LOG_NOTICE : LOG_INFO;
  log_.Write(severity, SignEventLine(event, station_));
  job_log::JobRecord record;
  record.started = when;
  record.signEvent = event;
  try {
    jobs_.Append(std::move(record));
  } catch (const std::exception& failure) {
    log_.Write(LOG_ERR, "job log not written: " + std::string(failure.what()) +
                            " uid=" + station_.uid + " home=" + station_.home);
  }
}

std::function<void(const pc::SignEvent&)> HomeSignEventTrail(const pc::MachineHome& home) {
  struct Opened {
    std::unique_ptr<LogSink> log;
    job_log::JobLog jobs;
    Station station;
  };
  struct Lazy {
    pc::MachineHome home;
    std::unique_ptr<Opened> opened;
  };
  // std::function must be copyable and Opened is not, so copies share one state through this
  // pointer.
  auto lazy = std::make_shared<Lazy>(Lazy{home, nullptr});
  return [lazy](const pc::SignEvent& event) {
    // If opening throws, `opened` stays null and the next event tries again.
    if (!lazy->opened) {
      lazy->opened = std::make_unique<Opened>(
          Opened{OpenSystemLog(), job_log::JobLog(job_log::JobLogFolder(lazy->home)),
                 ThisStation(lazy->home)});
    }
    Opened& opened = *lazy->opened;
    SignEventTrail(*opened.log, opened.jobs, opened.station).Record(event);
  };
}

}  // namespace audit

#pragma once
// The audit trail of sign-ons, sign-offs and refused codes: each goes to the system log, with
// the machine home and the host account it happened on, and into the home's job log. Neither
// ever holds the code typed.

#include <chrono>
#include <functional>
#include <string>

#include "audit/system_log.hpp"
#include "hardware/sign_event.hpp"
#include "home/machine_home.hpp"
#include "job_log/job_log.hpp"

namespace audit {

// Where an event happened: the machine home's folder and the user id of the host account that
// runs it (its name would be looked up through the system's user databases, whose modules would
// then be loaded into the shell).
struct Station {
  std::string home;
  std::string uid;
};

// The station of `home` for the account this process runs as.
Station ThisStation(const pc::MachineHome& home);

// "sign-on user=3 level=0 uid=1000 home=/home/ann/.local/share/daro"; a refused code names
// no user.
std::string SignEventLine(const pc::SignEvent& event, const Station& station);

class SignEventTrail {
 public:
  SignEventTrail(LogSink& log, job_log::JobLog& jobs, Station station)
      : log_(log), jobs_(jobs), station_(std::move(station)) {}

  // Never throws: a job log that cannot be written is said in the system log.
  void Record(const pc::SignEvent& event,
              std::chrono::system_clock::time_point when = std::chrono::system_clock::now());

 private:
  LogSink& log_;
  job_log::JobLog& jobs_;
  Station station_;
};

// The trail of the machine home, to the system log: what the shell's machine reports through.
// It opens the system log and finds the account at the first event, so that the start of a
// shell that signs nobody on or off (every return from a job) costs nothing more.
std::function<void(const pc::SignEvent&)> HomeSignEventTrail(const pc::MachineHome& home);

}  // namespace audit

#pragma once
// The host's system log as the audit trail writes to it: facility authpriv, program name
// "daro". A test reads the lines from a unix datagram socket of its own as well, through
// DARO_TEST_SYSLOG_SOCKET, so that no syslog daemon is needed.

#include <memory>
#include <string>
#include <string_view>

namespace audit {

inline constexpr std::string_view kTestSocketVariable = "DARO_TEST_SYSLOG_SOCKET";

class LogSink {
 public:
  virtual ~LogSink() = default;
  // One line at `severity` (LOG_INFO, LOG_NOTICE, ...); a line that cannot be delivered is
  // lost, as syslog(3) loses it.
  virtual void Write(int severity, std::string_view line) = 0;
};

// syslog(3) with LOG_AUTHPRIV and the ident "daro".
class SyslogSink : public LogSink {
 public:
  SyslogSink();
  void Write(int severity, std::string_view line) override;
};

// Sends each line as one datagram "<PRI>daro[PID]: LINE" to the socket at `path`.
class DatagramLogSink : public LogSink {
 public:
  explicit DatagramLogSink(std::string path) : path_(std::move(path)) {}
  void Write(int severity, std::string_view line) override;

 private:
  std::string path_;
};

// The system log, and the test socket as well when DARO_TEST_SYSLOG_SOCKET names one: whoever
// sets the variable keeps no event out of the system log.
std::unique_ptr<LogSink> OpenSystemLog();

}  // namespace audit

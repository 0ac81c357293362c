/*
 * Delivers each audit line to syslog(3) and, when the environment names a test socket, to that
 * unix datagram socket as well. OpenSystemLog chooses the sink at the moment it is called; from
 * then on its caller sees only LogSink::Write, which reports no failure back.
 */
#include "audit/system_log.hpp"

#include <sys/socket.h>
#include <sys/un.h>
#include <syslog.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "base/unique_fd.hpp"

namespace audit {

SyslogSink::SyslogSink() {
  ::openlog("daro", LOG_PID, LOG_AUTHPRIV);
}

void SyslogSink::Write(int severity, std::string_view line) {
  // syslog(3) takes a C string, and a string_view need not end in a zero; the copy supplies one.
  std::string text(line);
  ::syslog(LOG_AUTHPRIV | severity, "%s", text.c_str());
}

void DatagramLogSink::Write(int severity, std::string_view line) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path must leave room for a closing zero, which the zeroed address provides.
  if (path_.size() >= sizeof address.sun_path) return;
  std::memcpy(address.sun_path, path_.data(), path_.size());
  pc::UniqueFd socket(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (!socket.valid()) return;
  // The priority is facility and severity in one number: authpriv (80) with LOG_INFO (6) gives
  // "<86>".
  std::string datagram = "<" + std::to_string(LOG_AUTHPRIV | severity) + ">daro[" +
                         std::to_string(::getpid()) + "]: " + std::string(line);
  ::sendto(socket.get(), datagram.data(), datagram.size(), 0,
           reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

namespace {

class SystemLogAndTestSocket : public LogSink {
 public:
  explicit SystemLogAndTestSocket(std::string socket) : test_(std::move(socket)) {}
  void Write(int severity, std::string_view line) override {
    system_.Write(severity, line);
    test_.Write(severity, line);
  }

 private:
  SyslogSink system_;
  DatagramLogSink test_;
};

}  // namespace

std::unique_ptr<LogSink> OpenSystemLog() {
  const char* testSocket = std::getenv(std::string(kTestSocketVariable).c_str());
  if (testSocket != nullptr && *testSocket != '\0') {
    return std::make_unique<SystemLogAndTestSocket>(testSocket);
  }
  return std::make_unique<SyslogSink>();
}

}  // namespace audit

/*
 * Binds a datagram socket to a path when constructed; the kernel then queues what arrives until
 * Received() drains it.
 */
#include "support/test_syslog_socket.hpp"

#include <sys/socket.h>
#include <sys/un.h>

#include <cstring>
#include <stdexcept>

namespace testing_machine {

TestSyslogSocket::TestSyslogSocket(std::filesystem::path path)
    : path_(std::move(path)), fd_(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path must leave one byte of sun_path free for the closing zero, which the zeroed address
  // supplies.
  if (!fd_.valid() || path_.native().size() >= sizeof address.sun_path) {
    throw std::runtime_error("no test syslog socket at " + path_.string());
  }
  std::memcpy(address.sun_path, path_.c_str(), path_.native().size());
  if (::bind(fd_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    throw std::runtime_error("cannot bind " + path_.string());
  }
}

std::vector<std::string> TestSyslogSocket::Received() {
  std::vector<std::string> datagrams;
  char buffer[2048];
  for (;;) {
    // With MSG_DONTWAIT an empty queue makes recv fail, which ends the loop.
    ssize_t size = ::recv(fd_.get(), buffer, sizeof buffer, MSG_DONTWAIT);
    if (size < 0) return datagrams;
    datagrams.emplace_back(buffer, static_cast<std::size_t>(size));
  }
}

}  // namespace testing_machine

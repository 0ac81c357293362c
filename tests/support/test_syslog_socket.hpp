#pragma once
// A unix datagram socket that stands for the system log in a test: the audit trail sends its
// lines there when DARO_TEST_SYSLOG_SOCKET names it.

#include <filesystem>
#include <string>
#include <vector>

#include "base/unique_fd.hpp"

namespace testing_machine {

class TestSyslogSocket {
 public:
  // Bound at `path`, which must not exist yet.
  explicit TestSyslogSocket(std::filesystem::path path);

  const std::filesystem::path& path() const { return path_; }
  // The datagrams that have come in, oldest first, without waiting for more.
  std::vector<std::string> Received();

 private:
  std::filesystem::path path_;
  pc::UniqueFd fd_;
};

}  // namespace testing_machine

#pragma once
// A state file of the machine home: a fixed-size file mapped shared, so that every process of
// a session sees the others' writes at once, as it would see the same RAM.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>

#include "base/unique_fd.hpp"

namespace pc {

// Refusal to use a machine home or one of its files; the message says how to put it right.
class MachineHomeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Why a state file of the wrong size is refused, and what to do about it.
std::string WrongSizeMessage(const std::filesystem::path& path, std::uintmax_t actual,
                             std::size_t expected);

class StateFile {
 public:
  // Maps an existing file of exactly `size` bytes; a missing file or one of another size is
  // refused with a MachineHomeError.
  static StateFile Open(const std::filesystem::path& path, std::size_t size);
  // Creates the file (mode 0600, zero-filled) when it is missing, then maps it. An existing
  // file of the wrong size is refused, never truncated.
  static StateFile OpenOrCreate(const std::filesystem::path& path, std::size_t size);

  StateFile(StateFile&& other) noexcept;
  StateFile& operator=(StateFile&& other) noexcept;
  StateFile(const StateFile&) = delete;
  StateFile& operator=(const StateFile&) = delete;
  ~StateFile();

  std::span<std::uint8_t> bytes() const { return {data_, size_}; }
  const std::filesystem::path& path() const { return path_; }

 private:
  StateFile(std::filesystem::path path, std::uint8_t* data, std::size_t size)
      : path_(std::move(path)), data_(data), size_(size) {}
  static StateFile Map(const std::filesystem::path& path, UniqueFd fd, std::size_t size);
  std::filesystem::path path_;
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace pc

#pragma once
// How an operation on an emulated drive fails, in the terms DOS uses: a DOS error code, a
// device error (what the critical-error handler would see), or a full disk.

#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>

namespace pc {

// DOS error codes.
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kInvalidDrive = 15;

// Device error numbers.
constexpr int kWriteProtected = 0;
constexpr int kDriveNotReady = 2;
constexpr int kGeneralFailure = 12;

struct DriveError {
  enum class Kind { kDos, kDevice, kDiskFull };

  Kind kind = Kind::kDos;
  int code = 0;  // kDos: the DOS error code; kDevice: the device error number; kDiskFull: 0

  static DriveError Dos(int code) { return {Kind::kDos, code}; }
  static DriveError Device(int number) { return {Kind::kDevice, number}; }
  static DriveError DiskFull() { return {Kind::kDiskFull, 0}; }

  bool IsDevice() const { return kind == Kind::kDevice; }
  bool IsDiskFull() const { return kind == Kind::kDiskFull; }
  // The result code of the disk services: the DOS error code, or 20 + the device error
  // number. DOS reports a full disk to a directory call as access denied.
  int ResultCode() const;

  bool operator==(const DriveError&) const = default;
};

// Maps an errno value of a host file operation. `notFound` is what a missing name means
// (kFileNotFound for a file, kPathNotFound for a directory on the way). EACCES is access
// denied here; a write-protected medium is found by Drives::CheckWritable before writing.
DriveError ErrorFromErrno(int errnoValue, int notFound = kFileNotFound);

// A value or the DriveError that prevented it.
template <typename T>
class [[nodiscard]] DriveResult {
 public:
  DriveResult(T value) : state_(std::move(value)) {}
  DriveResult(DriveError error) : state_(error) {}

  bool ok() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return ok(); }
  const T& value() const& { return Checked(); }
  T& value() & { return const_cast<T&>(Checked()); }
  // From a temporary by value, so `for (auto& e : *drives.ListDirectory(...))` is safe.
  T value() && { return std::move(const_cast<T&>(Checked())); }
  const T& operator*() const& { return value(); }
  T& operator*() & { return value(); }
  T operator*() && { return std::move(*this).value(); }
  const T* operator->() const { return &value(); }
  T* operator->() { return &value(); }
  const DriveError& error() const { return std::get<DriveError>(state_); }

 private:
  const T& Checked() const {
    if (!ok()) throw std::logic_error("DriveResult holds an error");
    return std::get<T>(state_);
  }
  std::variant<T, DriveError> state_;
};

// The outcome of an operation that yields nothing but may fail.
using DriveStatus = std::optional<DriveError>;

}  // namespace pc

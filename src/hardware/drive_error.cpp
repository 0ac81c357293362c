#include "hardware/drive_error.hpp"

#include <cerrno>

namespace pc {

int DriveError::ResultCode() const {
  switch (kind) {
    case Kind::kDos:
      return code;
    case Kind::kDevice:
      return 20 + code;
    case Kind::kDiskFull:
      return kAccessDenied;
  }
  return code;
}

DriveError ErrorFromErrno(int errnoValue, int notFound) {
  switch (errnoValue) {
    case ENOENT:
      return DriveError::Dos(notFound);
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return DriveError::Dos(kPathNotFound);
    case EACCES:
    case EPERM:
    case EEXIST:
    case EISDIR:
    case ENOTEMPTY:
      return DriveError::Dos(kAccessDenied);
    case EMFILE:
    case ENFILE:
      return DriveError::Dos(kTooManyOpenFiles);
    case EROFS:
      return DriveError::Device(kWriteProtected);
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // beyond the largest file this user may write
      return DriveError::DiskFull();
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return DriveError::Device(kDriveNotReady);
    default:
      return DriveError::Device(kGeneralFailure);  // EIO and whatever else breaks
  }
}

}  // namespace pc

#include "tools/capture/OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

bool Fail(const std::string& path, int code, std::string& error) {
  error = path + ": " + std::strerror(code);
  return false;
}

}  // namespace

bool WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(path, errno, error);
  const std::uint8_t* p = bytes.data();
  size_t left = bytes.size();
  int code = 0;
  while (left > 0) {
    const ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      code = errno;
      break;
    }
    // A write of nothing on a regular file means no room is left.
    if (n == 0) {
      code = ENOSPC;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // Delayed allocation reports a full disk only here on some file systems.
  if (close(fd) != 0 && code == 0) code = errno;
  if (code == 0) return true;
  unlink(path.c_str());
  return Fail(path, code, error);
}

#include "platform/crt/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace platform {

std::string DescribeByteCount(std::size_t bytes) {
  constexpr std::size_t kKiB = 1024;
  constexpr std::size_t kMiB = kKiB * 1024;
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
  return std::to_string(bytes) + " bytes";
}

int OpenRegularFile(const std::string& path, std::size_t maxBytes, FileReadResult& result, std::size_t* size) {
  result = {};
  // O_NONBLOCK: opening a FIFO with no writer must not wait for one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    result.errorNumber = errno;
    result.reason = std::strerror(result.errorNumber);
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    result.errorNumber = errno;
    result.reason = std::strerror(result.errorNumber);
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    result.reason = "not a regular file";
    ::close(fd);
    return -1;
  }
  if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > maxBytes) {
    result.reason = "larger than " + DescribeByteCount(maxBytes);
    ::close(fd);
    return -1;
  }
  // Regular files ignore O_NONBLOCK for reads, but clear it anyway so that
  // the descriptor behaves as a plain one for whoever reads it.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  if (size != nullptr) *size = static_cast<std::size_t>(info.st_size);
  result.ok = true;
  return fd;
}

FileReadResult ReadRegularFile(const std::string& path, std::size_t maxBytes, std::vector<unsigned char>& bytes) {
  bytes.clear();
  FileReadResult result;
  std::size_t size = 0;
  const int fd = OpenRegularFile(path, maxBytes, result, &size);
  if (fd < 0) return result;
  try {
    bytes.resize(size);
  } catch (const std::bad_alloc&) {
    ::close(fd);
    return {false, "out of memory for " + DescribeByteCount(size), ENOMEM};
  }
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, bytes.data() + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result = {false, std::strerror(errno), errno};
      break;
    }
    if (n == 0) {
      // Shrunk while being read: what is there is what the file holds now.
      bytes.resize(done);
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (!result.ok) bytes.clear();
  return result;
}

}  // namespace platform

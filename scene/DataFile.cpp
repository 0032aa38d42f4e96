/*
 * Resolves a name to a path under data/, opens it within the size bound and maps it read-only.
 * Open drops any earlier mapping first, so pointers from Data() end with the next Open or Close.
 */
#include "scene/DataFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/crt/DataPath.h"
#include "platform/crt/RegularFile.h"

bool DataFile::Open(const std::wstring& name, std::size_t maxBytes) {
  Close();
  reason_.clear();
  const auto path = platform::ResolveDataPath(L"data\\" + name);
  if (!path) {
    reason_ = "not a file under data/";
    return false;
  }
  platform::FileReadResult result;
  std::size_t size = 0;
  const int fd = platform::OpenRegularFile(*path, maxBytes, result, &size);
  if (fd < 0) {
    reason_ = result.reason;
    return false;
  }
  bool ok = true;
  // mmap refuses a length of zero, so an empty file skips it and opens successfully with a null
  // Data() and Size() 0.
  if (size > 0) {
    void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ok = mapping != MAP_FAILED;
    if (ok) {
      mapping_ = mapping;
      data_ = static_cast<const std::uint8_t*>(mapping);
      size_ = size;
    } else {
      // Read before the close below, which could change errno.
      reason_ = std::strerror(errno);
    }
  }
  ::close(fd);
  // The mapping stays valid without the descriptor.
  return ok;
}

void DataFile::Close() {
  if (mapping_ != nullptr) ::munmap(mapping_, size_);
  mapping_ = nullptr;
  data_ = nullptr;
  size_ = 0;
}

std::wstring DataFile::WithReason(const wchar_t* message) const {
  std::wstring text = message;
  if (reason_.empty()) return text;
  text += L": ";
  // The reasons are plain ASCII (strerror in the C locale, our own words).
  for (const char c : reason_) text += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return text;
}

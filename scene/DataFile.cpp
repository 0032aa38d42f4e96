#include "scene/DataFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/crt/DataPath.h"

bool DataFile::Open(const std::wstring& name) {
  Close();
  const auto path = platform::ResolveDataPath(L"data\\" + name);
  if (!path) return false;
  const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (ok && info.st_size > 0) {
    void* mapping = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ok = mapping != MAP_FAILED;
    if (ok) {
      mapping_ = mapping;
      data_ = static_cast<const std::uint8_t*>(mapping);
      size_ = static_cast<std::size_t>(info.st_size);
    }
  }
  ::close(fd);
  return ok;
}

void DataFile::Close() {
  if (mapping_ != nullptr) ::munmap(mapping_, size_);
  mapping_ = nullptr;
  data_ = nullptr;
  size_ = 0;
}

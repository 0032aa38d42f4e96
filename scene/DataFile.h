// Read-only access to a whole file of the data folder ("data\\" + name),
// mapped into memory rather than copied, so a file costs no allocation
// whatever its size. The name goes through the platform's path rule, which
// refuses names that could reach outside data/; a refused name, a missing file
// and anything that is not a regular file (a folder, a device) all read as a
// file that cannot be opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class DataFile {
 public:
  DataFile() = default;
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;
  ~DataFile() { Close(); }

  bool Open(const std::wstring& name);
  void Close();

  const std::uint8_t* Data() const { return data_; }
  std::size_t Size() const { return size_; }

 private:
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  void* mapping_ = nullptr;
};

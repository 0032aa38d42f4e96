// Read-only access to a whole file of the data folder ("data\\" + name),
// mapped into memory rather than copied, so a file costs no allocation
// whatever its size. The name goes through the platform's path rule, which
// refuses names that could reach outside data/. The file is opened without
// blocking and must be a regular file within the caller's bound; when it
// cannot be opened, Reason() says why in words ("not a regular file",
// "larger than 64 MiB", "No such file or directory").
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

  bool Open(const std::wstring& name, std::size_t maxBytes);
  void Close();

  const std::uint8_t* Data() const { return data_; }
  std::size_t Size() const { return size_; }
  const std::string& Reason() const { return reason_; }
  // "open file: not a regular file": a loader's message with the reason.
  std::wstring WithReason(const wchar_t* message) const;

 private:
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  void* mapping_ = nullptr;
  std::string reason_;
};

// Little-endian writing of the c4e and c4o encodings, the mirror of
// ByteReader. Used by the content generator and by tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ByteWriter {
 public:
  void Int32(std::int32_t value);
  void Float64(double value);
  void Flag(bool value);
  void Id64(std::uint64_t value);
  // The text length as the leading int32, the text, a zero byte. The text must
  // not hold a zero byte (it would end the string early on reading).
  void String(const std::string& text);
  // Bytes as they are, for hand-made files in tests.
  void Raw(const void* data, std::size_t size) { Put(data, size); }

  std::size_t Size() const { return bytes_.size(); }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  void Put(const void* data, std::size_t size);

  std::vector<std::uint8_t> bytes_;
};

// Sequential little-endian reading of the c4e and c4o encodings from bytes in
// memory. Every read checks what is left, so a truncated file fails the read
// that runs past its end instead of producing values from nowhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::size_t Remaining() const { return size_ - position_; }
  std::size_t Position() const { return position_; }

  // True when `count` records of at least `bytesEach` bytes could still follow.
  // Counts read from a file are checked with it before anything is allocated.
  bool CanHold(std::int64_t count, std::size_t bytesEach) const;

  bool ReadInt32(std::int32_t& value);
  // A float64 narrowed to float32 (round to nearest).
  bool ReadFloat64(float& value);
  // A flag byte: 0 is false, anything else true.
  bool ReadFlag(bool& value);
  bool ReadId64(std::uint64_t& value);
  // An int32 that is skipped, then text up to and including a zero byte. Each
  // byte becomes one 16-bit code unit by sign extension (0x80..0xFF become
  // 0xFF80..0xFFFF), so only 7-bit ASCII round-trips.
  bool ReadString(std::wstring& value);

 private:
  bool Take(void* out, std::size_t bytes);

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

/*
 * Copies fixed-size values out of a byte buffer while moving a position forward. The fixed-size
 * reads go through Take, which checks the bounds; ReadString scans for its terminator itself. A
 * read past the end moves the position to the end, so later reads fail too.
 */
#include "scene/ByteReader.h"

#include <bit>
#include <cstring>

bool ByteReader::CanHold(std::int64_t count, std::size_t bytesEach) const {
  if (count <= 0) return true;
  if (bytesEach == 0) return true;
  // Dividing avoids the overflow that count * bytesEach could hit: with 100 bytes left and 24
  // each, 4 fit and 5 do not.
  return static_cast<std::uint64_t>(count) <= Remaining() / bytesEach;
}

bool ByteReader::Take(void* out, std::size_t bytes) {
  if (Remaining() < bytes) {
    position_ = size_;
    return false;
  }
  std::memcpy(out, data_ + position_, bytes);
  position_ += bytes;
  return true;
}

// The formats are little-endian, as is every machine this program runs on.
static_assert(std::endian::native == std::endian::little);

bool ByteReader::ReadInt32(std::int32_t& value) { return Take(&value, sizeof value); }

bool ByteReader::ReadFloat64(float& value) {
  double wide = 0.0;
  if (!Take(&wide, sizeof wide)) return false;
  value = static_cast<float>(wide);
  return true;
}

bool ByteReader::ReadFlag(bool& value) {
  std::uint8_t byte = 0;
  if (!Take(&byte, 1)) return false;
  value = byte != 0;
  return true;
}

bool ByteReader::ReadId64(std::uint64_t& value) { return Take(&value, sizeof value); }

bool ByteReader::ReadString(std::wstring& value) {
  std::int32_t ignoredLength = 0;
  if (!ReadInt32(ignoredLength)) return false;
  if (Remaining() == 0) return false;
  const void* end = std::memchr(data_ + position_, 0, Remaining());
  if (end == nullptr) {
    position_ = size_;
    return false;
  }
  const std::size_t length = static_cast<const std::uint8_t*>(end) - (data_ + position_);
  value.resize(length);
  for (std::size_t i = 0; i < length; ++i) {
    const auto byte = static_cast<std::int8_t>(data_[position_ + i]);
    // The 16-bit step drops the upper sign bits where wchar_t is wider: 0xE9 gives 0xFFE9.
    value[i] = static_cast<wchar_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(byte)));
  }
  position_ += length + 1;
  return true;
}

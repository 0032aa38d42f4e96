/*
 * Appends values to a growing byte vector through Put, copying their memory as it stands, which is
 * little-endian only because of the assertion below.
 */
#include "scene/ByteWriter.h"

#include <bit>

static_assert(std::endian::native == std::endian::little);

void ByteWriter::Put(const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  bytes_.insert(bytes_.end(), p, p + size);
}

void ByteWriter::Int32(std::int32_t value) { Put(&value, sizeof value); }
void ByteWriter::Float64(double value) { Put(&value, sizeof value); }
void ByteWriter::Flag(bool value) {
  const std::uint8_t byte = value ? 1 : 0;
  Put(&byte, 1);
}
void ByteWriter::Id64(std::uint64_t value) { Put(&value, sizeof value); }
void ByteWriter::String(const std::string& text) {
  // The length excludes the zero byte: "abc" writes 3, then four bytes.
  Int32(static_cast<std::int32_t>(text.size()));
  Put(text.data(), text.size());
  const std::uint8_t zero = 0;
  Put(&zero, 1);
}

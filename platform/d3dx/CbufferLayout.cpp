/*
 * Computes where HLSL places cbuffer members from their types alone, then compares that with the
 * offsets and strides of the generated code. Sizes and offsets call each other recursively, since
 * a struct's size comes from the offsets of its members. Check walks the members in order,
 * descends into structs and stops at the first problem.
 */
#include "platform/d3dx/CbufferLayout.h"

namespace d3dx {

namespace {

constexpr std::uint32_t kRegister = 16;

// Rounds up to a multiple of `to`, which must not be zero: 20 becomes 32 for 16, and 32 stays 32.
std::uint32_t RoundUp(std::uint32_t v, std::uint32_t to) { return (v + to - 1) / to * to; }

// One element of the type, ignoring its array dimensions.
std::uint32_t ElementSize(const PackType& type) {
  switch (type.kind) {
    case PackType::Kind::Scalar: return type.componentBytes;
    case PackType::Kind::Vector: return type.componentBytes * type.components;
    // The last register counts only as far as its components reach: four registers of three floats
    // take 16 * 3 + 12 = 60 bytes. `registers` must be at least 1, or the subtraction wraps.
    case PackType::Kind::Matrix: return kRegister * (type.registers - 1) + type.componentBytes * type.components;
    case PackType::Kind::Struct: {
      const std::vector<std::uint32_t> offsets = HlslOffsets(type.members);
      if (offsets.empty()) return 0;
      // The end is not rounded up: a float3 and a float2 lie at 0 and 16, so the struct takes 24
      // bytes and a following float may go at 24.
      return offsets.back() + HlslPackedSize(type.members.back().type);
    }
  }
  return 0;
}

bool StartsRegister(const PackType& type) {
  return !type.arraySizes.empty() || type.kind == PackType::Kind::Matrix || type.kind == PackType::Kind::Struct;
}

// Multiplies all dimensions, so [2][3] gives 6. Without dimensions the result is 1, and a zero
// dimension makes it 0.
std::uint32_t ElementCount(const PackType& type) {
  std::uint32_t n = 1;
  for (std::uint32_t d : type.arraySizes) n *= d;
  return n;
}

// std140 base alignment (the rule for explicit offsets too).
std::uint32_t Std140Alignment(const PackType& type) {
  if (StartsRegister(type)) return kRegister;
  if (type.kind == PackType::Kind::Vector) return type.components == 2 ? 2 * type.componentBytes : kRegister;
  return type.componentBytes;
}

// Bytes std140 reserves for a member: arrays, matrices and structs take whole
// registers, so nothing can follow inside their last one.
std::uint32_t Std140Extent(const PackType& type) {
  if (!type.arraySizes.empty()) return ElementCount(type) * RoundUp(ElementSize(type), kRegister);
  if (type.kind == PackType::Kind::Matrix) return type.registers * kRegister;
  if (type.kind == PackType::Kind::Struct) return RoundUp(ElementSize(type), kRegister);
  return ElementSize(type);
}

// Nested members are checked with offsets relative to their struct, which works because a struct
// starts on a register and alignment inside it is unaffected. `prefix` carries the path of outer
// names for the message.
LayoutProblem Check(const std::vector<PackMember>& members, const std::string& prefix) {
  const std::vector<std::uint32_t> hlsl = HlslOffsets(members);
  std::uint32_t glslEnd = 0;
  for (std::size_t i = 0; i < members.size(); ++i) {
    const PackMember& m = members[i];
    const std::string name = prefix + m.name;
    // Example: float a[3] ends at byte 36 in HLSL, so a float b may sit there, but std140 reserves
    // 48 bytes for the array and b is reported. This test comes before the HLSL comparison, so its
    // message wins when both would fail.
    if (m.offset < glslEnd)
      return {name,
              "member '" + name + "' at byte " + std::to_string(m.offset) +
                  " shares the last register of the array, matrix or struct before it, which GLSL cannot express; "
                  "start it on a new 16-byte register"};
    glslEnd = m.offset + Std140Extent(m.type);
    if (m.offset != hlsl[i])
      return {name, "member '" + name + "' is at byte " + std::to_string(hlsl[i]) + " in HLSL but at byte " +
                        std::to_string(m.offset) + " in the generated code"};
    // A float followed by a float3 shows the need: HLSL puts the float3 at byte 4, where it just
    // fits the register, but std140 wants a multiple of 16.
    const std::uint32_t align = Std140Alignment(m.type);
    if (m.offset % align != 0)
      return {name, "member '" + name + "' at byte " + std::to_string(m.offset) +
                        " cannot be expressed in GLSL (it needs a multiple of " + std::to_string(align) +
                        "); start it on a new 16-byte register or pad before it"};
    if (!m.type.arraySizes.empty()) {
      // One stride describes the innermost element, also for arrays of several dimensions. A
      // 20-byte struct gives 32, a float gives 16.
      const std::uint32_t stride = RoundUp(ElementSize(m.type), kRegister);
      if (m.arrayStride != stride)
        return {name, "member '" + name + "' has an element stride of " + std::to_string(stride) +
                          " bytes in HLSL but " + std::to_string(m.arrayStride) + " in the generated code"};
    }
    if (m.type.kind == PackType::Kind::Struct) {
      LayoutProblem inner = Check(m.type.members, name + ".");
      if (!inner.reason.empty()) return inner;
    }
  }
  return {};
}

}  // namespace

std::uint32_t HlslPackedSize(const PackType& type) {
  const std::uint32_t element = ElementSize(type);
  if (type.arraySizes.empty()) return element;
  const std::uint32_t count = ElementCount(type);
  // Without this, count - 1 would wrap for an array with a zero dimension.
  if (count == 0) return 0;
  // The last element is left unpadded: float[3] takes 16 * 2 + 4 = 36 bytes.
  return RoundUp(element, kRegister) * (count - 1) + element;
}

std::vector<std::uint32_t> HlslOffsets(const std::vector<PackMember>& members) {
  std::vector<std::uint32_t> offsets;
  offsets.reserve(members.size());
  std::uint32_t cursor = 0;
  for (const PackMember& m : members) {
    const std::uint32_t size = HlslPackedSize(m.type);
    std::uint32_t at = cursor;
    // A scalar or vector moves on only if its first and last bytes fall in different registers. At
    // cursor 8 a float3 would end at byte 19 and goes to 16; a float2 ends at byte 15 and stays.
    // The size test keeps an empty item from wrapping the subtraction at offset 0.
    if (StartsRegister(m.type)) {
      at = RoundUp(cursor, kRegister);
    } else if (size > 0 && at / kRegister != (at + size - 1) / kRegister) {
      at = RoundUp(cursor, kRegister);  // would straddle two registers
    }
    offsets.push_back(at);
    cursor = at + size;
  }
  return offsets;
}

std::uint32_t HlslBufferSize(const std::vector<PackMember>& members) {
  const std::vector<std::uint32_t> offsets = HlslOffsets(members);
  if (offsets.empty()) return 0;
  return RoundUp(offsets.back() + HlslPackedSize(members.back().type), kRegister);
}

LayoutProblem CheckCbufferLayout(const std::vector<PackMember>& members) { return Check(members, ""); }

}  // namespace d3dx

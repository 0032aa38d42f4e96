// HLSL's packing rules for cbuffer members, to check the offsets that the
// generated GLSL will use against what the HLSL author wrote.
//
// HLSL packs a cbuffer into 16-byte registers: a scalar or vector goes at the
// next free byte unless it would cross into the next register; arrays,
// matrices and structs start a new register; array elements each start a new
// register; whatever follows an array, matrix or struct may share its last
// register. GLSL's std140 (with explicit offsets from GL 4.4) can express an
// HLSL layout only when every member also sits at a multiple of its std140
// alignment (4 for a scalar, 8 for a two-vector, 16 for the rest).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace d3dx {

struct PackMember;

// The shape of a member as far as packing is concerned.
struct PackType {
  enum class Kind : std::uint8_t { Scalar, Vector, Matrix, Struct };
  Kind kind = Kind::Scalar;
  std::uint32_t componentBytes = 4;  // 4 for 32-bit types
  std::uint32_t components = 1;      // vectors: 2 to 4
  // Matrices as stored: `registers` rows of `components` each (a column-major
  // float4x3 is three registers of four components).
  std::uint32_t registers = 1;
  std::vector<std::uint32_t> arraySizes;  // outermost first; empty: not an array
  std::vector<PackMember> members;        // structs
};

struct PackMember {
  std::string name;
  PackType type;
  std::uint32_t offset = 0;       // where the generated code puts it, bytes
  std::uint32_t arrayStride = 0;  // generated code's stride, for arrays
};

// Bytes an item of this type takes under HLSL packing (not rounded up to a
// whole register at the end).
std::uint32_t HlslPackedSize(const PackType& type);

// Offset of each member in order under HLSL packing.
std::vector<std::uint32_t> HlslOffsets(const std::vector<PackMember>& members);

// Size of a whole cbuffer: the end of its last member rounded up to 16.
std::uint32_t HlslBufferSize(const std::vector<PackMember>& members);

// The first member whose generated offset differs from HLSL's or that std140
// cannot place; both strings empty when the layout is sound.
struct LayoutProblem {
  std::string member;  // nested members as "outer.inner"
  std::string reason;  // one line, naming the member
};

// Compares the generated offsets with HLSL's and with what std140 can express.
LayoutProblem CheckCbufferLayout(const std::vector<PackMember>& members);

}  // namespace d3dx

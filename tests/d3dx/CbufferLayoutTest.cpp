// HLSL cbuffer packing worked out by hand, and the members GLSL's std140
// cannot place where HLSL does.
#include "platform/d3dx/CbufferLayout.h"

#include <gtest/gtest.h>

namespace {

using d3dx::PackMember;
using d3dx::PackType;

// Leaves every field at its default, so the tests rely on a default PackType being one 4-byte
// scalar.
PackType Scalar() { return PackType{}; }
PackType Vector(std::uint32_t n) {
  PackType t;
  t.kind = PackType::Kind::Vector;
  t.components = n;
  return t;
}
// `registers` stored vectors of `components` each (column-major floatRxC: C of R).
PackType Matrix(std::uint32_t registers, std::uint32_t components) {
  PackType t;
  t.kind = PackType::Kind::Matrix;
  t.registers = registers;
  t.components = components;
  return t;
}
// Replaces the array sizes instead of adding to them, so the result has one dimension even if the
// given type was already an array.
PackType ArrayOf(PackType t, std::uint32_t n) {
  t.arraySizes = {n};
  return t;
}
PackType StructOf(std::vector<PackMember> members) {
  PackType t;
  t.kind = PackType::Kind::Struct;
  t.members = std::move(members);
  return t;
}

// Members at HLSL's own offsets (what a correct front end produces).
std::vector<PackMember> AtHlslOffsets(std::vector<PackMember> members) {
  // Gives offsets to the top level only; members inside a struct type keep the ones they were
  // built with.
  const auto offsets = d3dx::HlslOffsets(members);
  for (std::size_t i = 0; i < members.size(); ++i) {
    members[i].offset = offsets[i];
    if (!members[i].type.arraySizes.empty()) {
      PackType element = members[i].type;
      // Without its array sizes the type measures as one element, which is what a stride needs.
      // Rounding up to 16 turns a packed size of 4 into 19 / 16 * 16 = 16.
      element.arraySizes.clear();
      members[i].arrayStride = (d3dx::HlslPackedSize(element) + 15) / 16 * 16;  // elements start registers
    }
  }
  return members;
}

// A member moves to the next register only if it would cross a 16-byte boundary: a float2 at 12
// would end at 20, so it goes to 16. Matrices, arrays and structs start a register but leave the
// rest of their last one free: three scalars end at 2 * 16 + 4 = 36, where the next scalar sits.
// The buffer size is rounded up to whole registers, here from 40 to 48.
TEST(CbufferLayout, HlslOffsetsByHand) {
  const struct {
    const char* name;
    std::vector<PackMember> members;
    std::vector<std::uint32_t> offsets;
    std::uint32_t size;
  } cases[] = {
      {"twelve words", {{"a", Scalar()}, {"b", Vector(3)}, {"c", Vector(4)}, {"d", Scalar()}}, {0, 4, 16, 32}, 48},
      {"vector would straddle", {{"a", Vector(3)}, {"b", Vector(2)}}, {0, 16}, 32},
      {"scalar fills a float3's register", {{"a", Vector(3)}, {"b", Scalar()}}, {0, 12}, 16},
      {"matrices start registers", {{"a", Scalar()}, {"m", Matrix(4, 4)}, {"b", Scalar()}}, {0, 16, 80}, 96},
      {"after a float3x3", {{"m", Matrix(3, 3)}, {"b", Scalar()}}, {0, 44}, 48},
      {"after an array", {{"w", ArrayOf(Scalar(), 3)}, {"t", Scalar()}}, {0, 36}, 48},
      {"after a struct", {{"s", StructOf({{"a", Vector(3)}})}, {"b", Scalar()}}, {0, 12}, 16},
      {"float4 array", {{"c", ArrayOf(Vector(4), 4096)}}, {0}, 65536},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(d3dx::HlslOffsets(c.members), c.offsets);
    EXPECT_EQ(d3dx::HlslBufferSize(c.members), c.size);
  }
}

TEST(CbufferLayout, LayoutsGlslCanExpressPass) {
  const std::vector<std::vector<PackMember>> sound = {
      {{"world", Matrix(4, 4)}, {"view", Matrix(4, 4)}, {"projection", Matrix(4, 4)}},
      {{"tint", Vector(4)}, {"a", Scalar()}, {"b", Scalar()}, {"pad", Vector(2)}},
      {{"a", Vector(3)}, {"b", Scalar()}, {"c", Vector(2)}, {"d", Vector(2)}},
      {{"lights", ArrayOf(Vector(4), 8)}, {"count", Scalar()}},
  };
  for (const auto& members : sound) {
    const auto problem = d3dx::CheckCbufferLayout(AtHlslOffsets(members));
    // An empty reason is how the check reports that it found no problem.
    EXPECT_TRUE(problem.reason.empty()) << problem.reason;
  }
}

TEST(CbufferLayout, LayoutsGlslCannotExpressNameTheMember) {
  // In each case HLSL packs tighter than std140 allows. A float2 after a float goes to 4 but
  // std140 aligns it to 8, and a scalar after a three-element array goes to 36 where std140 starts
  // at 48. A nested member is named by its dotted path.
  const struct {
    const char* name;
    std::vector<PackMember> members;
    const char* member;
  } cases[] = {
      {"float2 after a float", {{"a", Scalar()}, {"offset", Vector(2)}}, "offset"},
      {"float3 after a float", {{"a", Scalar()}, {"dir", Vector(3)}}, "dir"},
      {"scalar in an array's last register", {{"w", ArrayOf(Scalar(), 3)}, {"total", Scalar()}}, "total"},
      {"scalar in a float3x3's last register", {{"m", Matrix(3, 3)}, {"k", Scalar()}}, "k"},
      {"scalar in a struct's last register", {{"s", StructOf({{"a", Vector(3)}})}, {"b", Scalar()}}, "b"},
      {"inside a struct", {{"s", StructOf({{"a", Scalar()}, {"uv", Vector(2)}})}}, "s.uv"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto problem = d3dx::CheckCbufferLayout(AtHlslOffsets(c.members));
    EXPECT_EQ(problem.member, c.member);
    EXPECT_NE(problem.reason.find(std::string("'") + c.member + "'"), std::string::npos) << problem.reason;
  }
}

TEST(CbufferLayout, GeneratedOffsetsThatDifferFromHlslAreCaught) {
  // A front end that moves the member after an array to a new register.
  auto members = AtHlslOffsets({{"w", ArrayOf(Vector(4), 2)}, {"x", Scalar()}, {"y", Scalar()}});
  // The untouched layout (0, 32, 36) has to pass first, so that the failure below can come only
  // from the edit.
  ASSERT_TRUE(d3dx::CheckCbufferLayout(members).reason.empty());
  // 48 is a valid std140 offset for a scalar, so alignment alone would accept it; only comparison
  // with HLSL's 36 finds it.
  members[2].offset = 48;
  EXPECT_EQ(d3dx::CheckCbufferLayout(members).member, "y");
  members = AtHlslOffsets({{"w", ArrayOf(Vector(4), 2)}});
  // The offset stays right at 0 and only the stride is wrong, 32 instead of 16, so strides must be
  // checked separately.
  members[0].arrayStride = 32;
  EXPECT_EQ(d3dx::CheckCbufferLayout(members).member, "w");
}

}  // namespace

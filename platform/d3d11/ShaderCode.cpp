/*
 * Gives semantics fixed locations, and turns a ShaderCode into a flat byte string and back. The
 * bytes carry no field tags: the order of the calls is the format, so the writing and the reading
 * function must change together. Integers take four bytes, low byte first, while strings and lists
 * start with a count. Reads are checked against the bytes left through one flag that never turns
 * true again, so the parser can run on after a failure and judge the result at its end.
 */
#include "platform/d3d11/ShaderCode.h"

#include <cctype>
#include <cstring>

namespace shadercode {

// Upper-cases the name, then wants an exact match, so the index must come apart from the name:
// TEXCOORD with 3 gives 3 and COLOR with 1 gives 16 + 1 = 17, but the name TEXCOORD3 matches no
// row and gives -1.
int VaryingLocation(const std::string& semanticName, std::uint32_t semanticIndex) {
  std::string name;
  for (char c : semanticName) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (name.rfind("SV_", 0) == 0) return -1;
  struct Range {
    const char* name;
    int first;
    int count;
  };
  // 32 locations in all; the ranges never overlap.
  static const Range kTable[] = {
      {"TEXCOORD", 0, 16}, {"COLOR", 16, 4},    {"NORMAL", 20, 2},  {"TANGENT", 22, 2},
      {"BINORMAL", 24, 2}, {"POSITION", 26, 2}, {"PSIZE", 28, 2},   {"BLENDWEIGHT", 30, 1},
      {"FOG", 31, 1},
  };
  for (const Range& r : kTable) {
    if (name == r.name) {
      // Past its range a semantic would take its neighbour's location: COLOR 4 would land on 20,
      // which is NORMAL 0.
      if (semanticIndex >= static_cast<std::uint32_t>(r.count)) return -1;
      return r.first + static_cast<int>(semanticIndex);
    }
  }
  return -1;
}

namespace {

constexpr std::uint32_t kMagic = 0x53434754;  // "TGCS"
constexpr std::uint32_t kVersion = 1;

struct Writer {
  std::vector<std::uint8_t> bytes;
  void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void str(const std::string& s) {
    u32(static_cast<std::uint32_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
  }
  void varying(const Varying& v) {
    str(v.semanticName);
    u32(v.semanticIndex);
    // A location of -1 travels as 0xFFFFFFFF; the cast in Reader::varying brings it back.
    u32(static_cast<std::uint32_t>(v.location));
    u32(v.components);
    u32(v.baseType);
  }
};

struct Reader {
  const std::uint8_t* p;
  std::size_t left;
  bool ok = true;
  std::uint32_t u32() {
    if (left < 4) {
      ok = false;
      return 0;
    }
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    p += 4;
    left -= 4;
    return v;
  }
  std::string str() {
    std::uint32_t n = u32();
    // Compares with the bytes left before p moves, so a huge length cannot carry the pointer past
    // the data.
    if (!ok || n > left) {
      ok = false;
      return {};
    }
    std::string s(reinterpret_cast<const char*>(p), n);
    p += n;
    left -= n;
    return s;
  }
  // A count of records each at least `minBytes` long must fit what is left.
  std::uint32_t count(std::size_t minBytes) {
    // With 100 bytes left and minBytes 20, a count of 5 passes and 6 fails; a failed count is 0,
    // so the caller's loop does not run.
    std::uint32_t n = u32();
    if (!ok || static_cast<std::size_t>(n) * minBytes > left) {
      ok = false;
      return 0;
    }
    return n;
  }
  Varying varying() {
    Varying v;
    v.semanticName = str();
    v.semanticIndex = u32();
    v.location = static_cast<std::int32_t>(u32());
    v.components = u32();
    v.baseType = static_cast<std::uint8_t>(u32());
    return v;
  }
};

}  // namespace

std::vector<std::uint8_t> SerializeShaderCode(const ShaderCode& code) {
  Writer w;
  w.u32(kMagic);
  w.u32(kVersion);
  w.u32(static_cast<std::uint32_t>(code.stage));
  w.str(code.entryPoint);
  w.str(code.sourceName);
  w.str(code.glsl);
  w.u32(static_cast<std::uint32_t>(code.inputs.size()));
  for (const Varying& v : code.inputs) w.varying(v);
  w.u32(static_cast<std::uint32_t>(code.outputs.size()));
  for (const Varying& v : code.outputs) w.varying(v);
  w.u32(static_cast<std::uint32_t>(code.constantBuffers.size()));
  for (const ConstantBuffer& cb : code.constantBuffers) {
    w.str(cb.name);
    w.u32(cb.slot);
    w.u32(cb.binding);
    w.u32(cb.size);
    w.u32(static_cast<std::uint32_t>(cb.members.size()));
    for (const ConstantMember& m : cb.members) {
      w.str(m.name);
      w.u32(m.offset);
      w.u32(m.size);
    }
  }
  w.u32(static_cast<std::uint32_t>(code.samplers.size()));
  for (const SamplerPair& s : code.samplers) {
    w.u32(s.textureSlot);
    w.u32(s.samplerSlot);
    w.u32(s.unit);
    w.u32(s.cube ? 1u : 0u);
  }
  // The vector is a member of w, not a local variable, so without the move the return would copy
  // it.
  return std::move(w.bytes);
}

bool ParseShaderCode(const void* data, std::size_t size, ShaderCode& out) {
  if (data == nullptr) return false;
  Reader r{static_cast<const std::uint8_t*>(data), size};
  if (r.u32() != kMagic || r.u32() != kVersion || !r.ok) return false;
  std::uint32_t stage = r.u32();
  // Checked before the cast, since Stage names just 0, 1 and 2.
  if (stage > 2) return false;
  out = ShaderCode{};
  out.stage = static_cast<Stage>(stage);
  out.entryPoint = r.str();
  out.sourceName = r.str();
  out.glsl = r.str();
  // 20 bytes is the shortest varying: the length of an empty name plus four integers.
  for (std::uint32_t n = r.count(20), i = 0; i < n && r.ok; ++i) out.inputs.push_back(r.varying());
  for (std::uint32_t n = r.count(20), i = 0; i < n && r.ok; ++i) out.outputs.push_back(r.varying());
  for (std::uint32_t n = r.count(20), i = 0; i < n && r.ok; ++i) {
    ConstantBuffer cb;
    cb.name = r.str();
    cb.slot = r.u32();
    cb.binding = r.u32();
    cb.size = r.u32();
    for (std::uint32_t m = r.count(12), j = 0; j < m && r.ok; ++j) {
      ConstantMember member;
      member.name = r.str();
      member.offset = r.u32();
      member.size = r.u32();
      cb.members.push_back(std::move(member));
    }
    out.constantBuffers.push_back(std::move(cb));
  }
  for (std::uint32_t n = r.count(16), i = 0; i < n && r.ok; ++i) {
    SamplerPair s;
    s.textureSlot = r.u32();
    s.samplerSlot = r.u32();
    s.unit = r.u32();
    s.cube = r.u32() != 0;
    out.samplers.push_back(s);
  }
  // Bytes left over are refused too: a blob must be used up exactly.
  return r.ok && r.left == 0;
}

}  // namespace shadercode

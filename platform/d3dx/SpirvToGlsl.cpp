/*
 * Turns a SPIR-V module into GLSL text plus the reflection a ShaderCode carries. SpirvToGlsl, at
 * the end, drives it: it parses the module into a SPIRV-Cross compiler, runs the texture, cbuffer,
 * varying and sampler passes, and then has EmitGlsl print the text. The passes read the front
 * end's bindings and write the GL ones back into the same compiler, so each binding may be
 * translated once only, and all of this must be done before EmitGlsl. They share a Translation,
 * whose Fail keeps the first message and returns false, which stops the chain.
 */
#include "platform/d3dx/SpirvToGlsl.h"

#include <spirv_cross/spirv_cross_c.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/d3dx/CbufferLayout.h"
#include "platform/d3dx/HlslToSpirv.h"

namespace d3dx {

namespace {

// Collects SPIRV-Cross's error text for the message.
void OnCrossError(void* userData, const char* error) {
  auto* text = static_cast<std::string*>(userData);
  // Keeps the first error only, as later ones may merely follow from it.
  if (text->empty() && error != nullptr) *text = error;
}

// Owns one SPIRV-Cross context; everything allocated from it dies with it.
class CrossContext {
 public:
  CrossContext() {
    // The callback holds the address of crossError, so the object must stay where it was built. If
    // creation fails, context stays null and SpirvToGlsl reports that.
    if (spvc_context_create(&context) == SPVC_SUCCESS)
      spvc_context_set_error_callback(context, OnCrossError, &crossError);
  }
  ~CrossContext() {
    // Runs before crossError is destroyed, so the callback's target outlives the context.
    if (context != nullptr) spvc_context_destroy(context);
  }
  // A copy would destroy the same context twice, and its callback would still write to the first
  // object's string. Deleting the copies also rules out implicit moves.
  CrossContext(const CrossContext&) = delete;
  CrossContext& operator=(const CrossContext&) = delete;

  spvc_context context = nullptr;
  std::string crossError;
};

// The state of one translation; the error text of its first failure.
struct Translation {
  // Borrowed from the CrossContext; valid only while that lives.
  spvc_compiler compiler = nullptr;
  shadercode::Stage stage = shadercode::Stage::Vertex;
  // Both strings belong to the caller of SpirvToGlsl. Fail dereferences fileName, so it must be
  // set before the first check.
  const std::string* fileName = nullptr;
  const std::string* source = nullptr;
  std::string error;

  bool Fail(const std::string& text, int line = 0) {
    if (error.empty()) error = *fileName + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": error: " + text;
    return false;
  }

  const char* Name(SpvId id) const {
    // Null becomes an empty string because callers build a std::string from the result.
    const char* name = spvc_compiler_get_name(compiler, id);
    return name != nullptr ? name : "";
  }
};

// The 1-based line of `word` as a whole identifier at or after `from`, or 0.
int LineOf(const std::string& text, const std::string& word, std::size_t from, std::size_t* foundAt = nullptr) {
  // The cast matters: isalnum is undefined for a negative char, which a non-ASCII byte can be.
  auto isIdent = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  // An empty word would match at once at `from` and give a meaningless line.
  if (word.empty()) return 0;
  // Searching for "Fog" in "FogColor Fog" rejects the first hit, since 'C' follows it, and accepts
  // the second.
  for (std::size_t at = text.find(word, from); at != std::string::npos; at = text.find(word, at + 1)) {
    const bool startOk = at == 0 || !isIdent(text[at - 1]);
    const bool endOk = at + word.size() >= text.size() || !isIdent(text[at + word.size()]);
    if (startOk && endOk) {
      // Written only on success, so the caller's initial value stands when the word is not found.
      if (foundAt != nullptr) *foundAt = at;
      return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Constant buffers
// ---------------------------------------------------------------------------

bool DescribeType(Translation& t, spvc_type_id typeId, PackType& out, std::string& why);

// Appends one PackMember per member in declaration order, with the offsets SPIR-V declares
// relative to this struct. It and DescribeType call each other for nested structs, and each level
// puts its member's name before `why`, giving "member 'a': member 'b': ...".
bool DescribeStruct(Translation& t, spvc_type_id typeId, std::vector<PackMember>& members, std::string& why) {
  spvc_type type = spvc_compiler_get_type_handle(t.compiler, typeId);
  const unsigned count = spvc_type_get_num_member_types(type);
  for (unsigned i = 0; i < count; ++i) {
    PackMember m;
    const char* name = spvc_compiler_get_member_name(t.compiler, typeId, i);
    // A member without a debug name is called by its index, so messages and reflection still have
    // something to show.
    m.name = name != nullptr && *name ? name : "member" + std::to_string(i);
    const spvc_type_id memberTypeId = spvc_type_get_member_type(type, i);
    if (!DescribeType(t, memberTypeId, m.type, why)) {
      why = "member '" + m.name + "': " + why;
      return false;
    }
    unsigned offset = 0;
    spvc_compiler_type_struct_member_offset(t.compiler, type, i, &offset);
    m.offset = offset;
    // Asked only for arrays, because a member without a stride decoration makes the SPIRV-Cross
    // query fail.
    if (!m.type.arraySizes.empty()) {
      unsigned stride = 0;
      spvc_compiler_type_struct_member_array_stride(t.compiler, type, i, &stride);
      m.arrayStride = stride;
    }
    if (m.type.kind == PackType::Kind::Matrix) {
      // Stored by rows (RowMajor) or by columns; each stored vector takes a register.
      const spvc_type mt = spvc_compiler_get_type_handle(t.compiler, memberTypeId);
      // The row or column order is a decoration of the member, not of the type, so DescribeType
      // cannot know it and its component count is replaced here. With 3 columns of 4 components,
      // RowMajor gives 4 registers of 3 components; otherwise it is 3 registers of 4.
      const unsigned columns = spvc_type_get_columns(mt), rows = spvc_type_get_vector_size(mt);
      const bool rowMajor = spvc_compiler_has_member_decoration(t.compiler, typeId, i, SpvDecorationRowMajor);
      m.type.registers = rowMajor ? rows : columns;
      m.type.components = rowMajor ? columns : rows;
      unsigned matrixStride = 0;
      spvc_compiler_type_struct_member_matrix_stride(t.compiler, type, i, &matrixStride);
      // The register count describes the matrix only if each stored vector starts a new 16-byte
      // register, so another stride is refused.
      if (matrixStride != 16) {
        why = "member '" + m.name + "' has a matrix stride of " + std::to_string(matrixStride) + " bytes, not 16";
        return false;
      }
    }
    members.push_back(std::move(m));
  }
  return true;
}

// Fills a fresh `out`: array sizes are appended, so a used one would gain extra dimensions. `why`
// is written only on failure.
bool DescribeType(Translation& t, spvc_type_id typeId, PackType& out, std::string& why) {
  spvc_type type = spvc_compiler_get_type_handle(t.compiler, typeId);
  for (unsigned d = 0, n = spvc_type_get_num_array_dimensions(type); d < n; ++d) {
    // For such a dimension SPIRV-Cross returns the id of a constant, not a length.
    if (!spvc_type_array_dimension_is_literal(type, d)) {
      why = "arrays sized by specialization constants are not supported";
      return false;
    }
    out.arraySizes.push_back(static_cast<std::uint32_t>(spvc_type_get_array_dimension(type, d)));
  }
  // For a[2][3] the loop collects 3, 2 and this restores 2, 3.
  std::reverse(out.arraySizes.begin(), out.arraySizes.end());  // SPIRV-Cross lists the innermost first
  switch (spvc_type_get_basetype(type)) {
    case SPVC_BASETYPE_STRUCT: out.kind = PackType::Kind::Struct; return DescribeStruct(t, typeId, out.members, why);
    case SPVC_BASETYPE_FP32:
    case SPVC_BASETYPE_INT32:
    case SPVC_BASETYPE_UINT32:
    // A bool belongs here because it takes four bytes in a cbuffer.
    case SPVC_BASETYPE_BOOLEAN: break;
    default: why = "only 32-bit scalar, vector and matrix members are supported"; return false;
  }
  out.componentBytes = 4;
  // For a matrix this is the length of one SPIR-V column; DescribeStruct settles the stored form
  // afterwards. A type with a single column counts as a vector or scalar.
  out.components = spvc_type_get_vector_size(type);
  if (spvc_type_get_columns(type) > 1)
    out.kind = PackType::Kind::Matrix;
  else
    out.kind = out.components > 1 ? PackType::Kind::Vector : PackType::Kind::Scalar;
  return true;
}

// Takes each cbuffer from its register to its GL binding: b3 arrives as kBindingBaseConstantBuffer
// + 3, becomes slot 3, and is written back as UniformBinding(stage, 3). A second run would
// subtract the base from an already translated number.
bool ReflectConstantBuffers(Translation& t, spvc_resources resources, shadercode::ShaderCode& out) {
  const spvc_reflected_resource* list = nullptr;
  std::size_t count = 0;
  spvc_resources_get_resource_list_for_type(resources, SPVC_RESOURCE_TYPE_UNIFORM_BUFFER, &list, &count);
  std::set<std::uint32_t> slots;
  for (std::size_t i = 0; i < count; ++i) {
    const spvc_reflected_resource& r = list[i];
    shadercode::ConstantBuffer cb;
    // The block type's name comes first, since it is also what LineOf looks for in the source; the
    // resource name is the fallback.
    cb.name = t.Name(r.base_type_id);
    if (cb.name.empty()) cb.name = r.name != nullptr ? r.name : "";
    if (cb.name == "$Global")
      return t.Fail("variables outside a cbuffer are not supported; declare them in a cbuffer with a register");
    const std::uint32_t binding = spvc_compiler_get_decoration(t.compiler, r.id, SpvDecorationBinding);
    // The lower bound must be tested first: the values are unsigned, and a smaller binding would
    // wrap around in the subtraction.
    if (binding < kBindingBaseConstantBuffer ||
        binding - kBindingBaseConstantBuffer >= shadercode::kMaxConstantBuffersPerStage)
      return t.Fail("cbuffer '" + cb.name + "' needs a register b0 to b13");
    cb.slot = binding - kBindingBaseConstantBuffer;
    // Two buffers in one slot would get the same uniform binding and read the same data.
    if (!slots.insert(cb.slot).second) return t.Fail("two cbuffers use register b" + std::to_string(cb.slot));
    cb.binding = shadercode::UniformBinding(t.stage, cb.slot);

    std::vector<PackMember> members;
    std::string why;
    // Where the cbuffer's name stands in the source. The member search below starts there, so a
    // member of the same name in an earlier cbuffer is passed over. It stays 0, the start of the
    // text, if the name is not found.
    std::size_t blockAt = 0;
    const int blockLine = LineOf(*t.source, cb.name, 0, &blockAt);
    if (!DescribeStruct(t, r.base_type_id, members, why)) return t.Fail("cbuffer '" + cb.name + "' " + why, blockLine);
    const LayoutProblem problem = CheckCbufferLayout(members);
    if (!problem.reason.empty()) {
      // Point at the member's line when the source shows it.
      const std::size_t dot = problem.member.rfind('.');
      // A nested member is reported by its path, but only the last part appears at its
      // declaration: "light.color" is looked up as "color".
      const std::string leaf = dot == std::string::npos ? problem.member : problem.member.substr(dot + 1);
      const int line = LineOf(*t.source, leaf, blockAt);
      return t.Fail("cbuffer '" + cb.name + "' " + problem.reason, line > 0 ? line : blockLine);
    }
    // Parallel to `members`, and computed by HLSL packing after the check above has accepted the
    // SPIR-V layout. Only top-level members are listed; a struct member counts as one entry of its
    // packed size.
    const std::vector<std::uint32_t> offsets = HlslOffsets(members);
    for (std::size_t m = 0; m < members.size(); ++m)
      cb.members.push_back({members[m].name, offsets[m], HlslPackedSize(members[m].type)});
    cb.size = HlslBufferSize(members);

    // OpenGL has no descriptor sets, so the binding number alone must tell stage and slot apart.
    spvc_compiler_set_decoration(t.compiler, r.id, SpvDecorationDescriptorSet, 0);
    spvc_compiler_set_decoration(t.compiler, r.id, SpvDecorationBinding, cb.binding);
    out.constantBuffers.push_back(std::move(cb));
  }
  // Slots are unique by now, so the order depends only on the registers and not on how SPIRV-Cross
  // lists the blocks.
  std::sort(out.constantBuffers.begin(), out.constantBuffers.end(),
            [](const auto& a, const auto& b) { return a.slot < b.slot; });
  return true;
}

// ---------------------------------------------------------------------------
// Textures and samplers
// ---------------------------------------------------------------------------

bool ReflectSamplers(Translation& t, shadercode::ShaderCode& out) {
  // SPIRV-Cross needs the dummy sampler before it builds the pairs, or a texture read without a
  // sampler has nothing to pair with. `dummy` stays 0 when the shader has no such read.
  spvc_variable_id dummy = 0;
  if (spvc_compiler_build_dummy_sampler_for_combined_images(t.compiler, &dummy) != SPVC_SUCCESS)
    return t.Fail("texture reflection failed");
  if (spvc_compiler_build_combined_image_samplers(t.compiler) != SPVC_SUCCESS)
    return t.Fail("texture and sampler pairs could not be combined");
  const spvc_combined_image_sampler* pairs = nullptr;
  std::size_t count = 0;
  spvc_compiler_get_combined_image_samplers(t.compiler, &pairs, &count);
  // Checked before the loop, so TextureUnit never gets an index beyond the stage's share.
  if (count > shadercode::kMaxSamplerPairsPerStage)
    return t.Fail("more than 16 texture and sampler pairs in one stage");
  for (std::size_t i = 0; i < count; ++i) {
    const spvc_combined_image_sampler& p = pairs[i];
    const std::uint32_t tb = spvc_compiler_get_decoration(t.compiler, p.image_id, SpvDecorationBinding);
    // A texture read without a sampler (Load, GetDimensions) is paired with a
    // placeholder; it takes sampler slot 0, whose state such reads ignore.
    const bool placeholder = dummy != 0 && p.sampler_id == dummy;
    // The placeholder has no register of its own; the bare base passes the range check and comes
    // out as slot 0.
    const std::uint32_t sb = placeholder ? kBindingBaseSampler
                                         : spvc_compiler_get_decoration(t.compiler, p.sampler_id, SpvDecorationBinding);
    const std::string texName = t.Name(p.image_id);
    const std::string samplerName = placeholder ? "texel" : t.Name(p.sampler_id);
    // Texture registers occupy the numbers from kBindingBaseTexture up to kBindingBaseSampler, so
    // this test relies on the bases being in that order.
    if (tb < kBindingBaseTexture || tb >= kBindingBaseSampler)
      return t.Fail("texture '" + texName + "' needs a register t<n>");
    if (sb < kBindingBaseSampler || sb - kBindingBaseSampler >= 16)
      return t.Fail("sampler '" + samplerName + "' needs a register s0 to s15");

    shadercode::SamplerPair pair;
    pair.textureSlot = tb - kBindingBaseTexture;
    pair.samplerSlot = sb - kBindingBaseSampler;
    // Units follow the pair, not the texture: (t0, s0) and (t0, s1) take two units, and the
    // texture must be bound to both.
    pair.unit = shadercode::TextureUnit(t.stage, static_cast<std::uint32_t>(i));
    out.samplers.push_back(pair);

    // Only the combined variable is changed. The image and sampler keep their bindings because a
    // later pair may share them and reads them again.
    spvc_compiler_set_decoration(t.compiler, p.combined_id, SpvDecorationDescriptorSet, 0);
    spvc_compiler_set_decoration(t.compiler, p.combined_id, SpvDecorationBinding, pair.unit);
    spvc_compiler_set_name(t.compiler, p.combined_id, (texName + "_" + samplerName).c_str());
  }
  return true;
}

// Texture kinds: only 2D and cube textures, without arrays or comparison.
bool CheckTextureKinds(Translation& t, spvc_resources resources,
                       std::vector<std::pair<std::uint32_t, bool>>& cubeBySlot) {
  const spvc_reflected_resource* list = nullptr;
  std::size_t count = 0;
  spvc_resources_get_resource_list_for_type(resources, SPVC_RESOURCE_TYPE_SEPARATE_IMAGE, &list, &count);
  for (std::size_t i = 0; i < count; ++i) {
    spvc_type type = spvc_compiler_get_type_handle(t.compiler, list[i].type_id);
    const std::string name = list[i].name != nullptr ? list[i].name : "";
    const SpvDim dim = spvc_type_get_image_dimension(type);
    // The last test refuses arrays of texture objects, which are distinct from the arrayed image
    // types tested before.
    if ((dim != SpvDim2D && dim != SpvDimCube) || spvc_type_get_image_arrayed(type) ||
        spvc_type_get_image_multisampled(type) || spvc_type_get_num_array_dimensions(type) > 0)
      return t.Fail("texture '" + name + "': only Texture2D and TextureCube are supported");
    const std::uint32_t binding = spvc_compiler_get_decoration(t.compiler, list[i].id, SpvDecorationBinding);
    // No range check is needed here: a binding outside the texture range gives a slot that no pair
    // can have, since ReflectSamplers refuses such pairs.
    cubeBySlot.push_back({binding - kBindingBaseTexture, dim == SpvDimCube});
  }
  // Images already combined with a sampler are refused too, because ReflectSamplers works only
  // from separate textures and samplers.
  const spvc_resource_type refused[] = {SPVC_RESOURCE_TYPE_STORAGE_BUFFER, SPVC_RESOURCE_TYPE_STORAGE_IMAGE,
                                        SPVC_RESOURCE_TYPE_ATOMIC_COUNTER, SPVC_RESOURCE_TYPE_PUSH_CONSTANT,
                                        SPVC_RESOURCE_TYPE_SAMPLED_IMAGE,  SPVC_RESOURCE_TYPE_SUBPASS_INPUT};
  for (spvc_resource_type type : refused) {
    spvc_resources_get_resource_list_for_type(resources, type, &list, &count);
    if (count > 0)
      return t.Fail("'" + std::string(list[0].name != nullptr ? list[0].name : "") +
                    "': only cbuffers, Texture2D, TextureCube and SamplerState are supported");
  }
  return true;
}

// ---------------------------------------------------------------------------
// Inputs and outputs
// ---------------------------------------------------------------------------

// "TEXCOORD3" -> ("TEXCOORD", 3); "SV_Target" -> ("SV_TARGET", 0).
void SplitSemantic(const std::string& semantic, std::string& name, std::uint32_t& index) {
  // Walks back over the trailing digits, so [0, end) is the name and the rest is the index.
  std::size_t end = semantic.size();
  while (end > 0 && std::isdigit(static_cast<unsigned char>(semantic[end - 1]))) --end;
  name.clear();
  // HLSL semantics ignore case; one spelling lets names be compared directly.
  for (std::size_t i = 0; i < end; ++i)
    name += static_cast<char>(std::toupper(static_cast<unsigned char>(semantic[i])));
  index = 0;
  // The limit prevents overflow: the last step starts from at most 99999 and so yields at most
  // 999999. Further digits are dropped, so 1234567 ends as 123456.
  for (std::size_t i = end; i < semantic.size() && index < 100000; ++i) index = index * 10 + (semantic[i] - '0');
}

// Records each input or output and gives it a location in one of three ways: vertex inputs are
// numbered in turn, pixel outputs use their target index, and everything else uses
// VaryingLocation.
bool ReflectVaryings(Translation& t, spvc_resources resources, bool inputs, std::vector<shadercode::Varying>& out) {
  const spvc_reflected_resource* list = nullptr;
  std::size_t count = 0;
  spvc_resources_get_resource_list_for_type(
      resources, inputs ? SPVC_RESOURCE_TYPE_STAGE_INPUT : SPVC_RESOURCE_TYPE_STAGE_OUTPUT, &list, &count);
  std::set<std::int32_t> used;
  std::int32_t nextInput = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const spvc_reflected_resource& r = list[i];
    // Built-ins such as SV_Position are matched by GL itself and take no location, so they use up
    // no number either.
    if (spvc_compiler_has_decoration(t.compiler, r.id, SpvDecorationBuiltIn)) continue;
    const char* semantic = spvc_compiler_get_decoration_string(t.compiler, r.id, SpvDecorationHlslSemanticGOOGLE);
    const std::string varName = r.name != nullptr ? r.name : "";
    if (semantic == nullptr || *semantic == '\0') return t.Fail("'" + varName + "' has no semantic");
    shadercode::Varying v;
    SplitSemantic(semantic, v.semanticName, v.semanticIndex);

    spvc_type type = spvc_compiler_get_type_handle(t.compiler, r.type_id);
    if (spvc_type_get_columns(type) > 1 || spvc_type_get_basetype(type) == SPVC_BASETYPE_STRUCT)
      return t.Fail("'" + std::string(semantic) + "': matrix and struct inputs and outputs are not supported");
    // Geometry-shader inputs are arrays over the primitive's vertices.
    const unsigned dims = spvc_type_get_num_array_dimensions(type);
    // Only the inputs of a geometry shader may have one array dimension. The vector size below
    // then describes a single vertex.
    if (dims > (inputs && t.stage == shadercode::Stage::Geometry ? 1u : 0u))
      return t.Fail("'" + std::string(semantic) + "': array inputs and outputs are not supported");
    v.components = spvc_type_get_vector_size(type);
    switch (spvc_type_get_basetype(type)) {
      case SPVC_BASETYPE_FP32: v.baseType = 0; break;
      case SPVC_BASETYPE_INT32: v.baseType = 1; break;
      case SPVC_BASETYPE_UINT32: v.baseType = 2; break;
      default: return t.Fail("'" + std::string(semantic) + "': only 32-bit float, int and uint are supported");
    }

    if (inputs && t.stage == shadercode::Stage::Vertex) {
      // Counts accepted inputs only, so locations run from 0 without gaps.
      v.location = nextInput++;
    } else if (!inputs && t.stage == shadercode::Stage::Pixel) {
      // SplitSemantic has upper-cased the name and turned a missing number into 0, so "SV_Target"
      // and "sv_target0" both pass as target 0.
      if (v.semanticName != "SV_TARGET" || v.semanticIndex > 7)
        return t.Fail("pixel shader output '" + std::string(semantic) + "' is not SV_Target0 to SV_Target7");
      v.location = static_cast<std::int32_t>(v.semanticIndex);
    } else {
      // Depends on the semantic alone, so the writing and the reading stage reach the same
      // location though each is translated separately. A negative result means the semantic has
      // none.
      v.location = shadercode::VaryingLocation(v.semanticName, v.semanticIndex);
      if (v.location < 0)
        return t.Fail("semantic '" + std::string(semantic) +
                      "' cannot pass between stages; use TEXCOORD0-15, COLOR0-3, NORMAL, TANGENT, BINORMAL, "
                      "POSITION, PSIZE, BLENDWEIGHT or FOG");
    }
    // Between stages, "COLOR" and "COLOR0" both split to COLOR with index 0, get the same location
    // and are caught here.
    if (!used.insert(v.location).second) return t.Fail("semantic '" + std::string(semantic) + "' is used twice");
    spvc_compiler_set_decoration(t.compiler, r.id, SpvDecorationLocation, static_cast<unsigned>(v.location));
    out.push_back(std::move(v));
  }
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.location < b.location; });
  return true;
}

// Must run last: the text takes its bindings, locations and names from the decorations the
// reflection passes have set.
bool EmitGlsl(Translation& t, CrossContext& cross, std::string& glsl) {
  spvc_compiler_options options = nullptr;
  if (spvc_compiler_create_compiler_options(t.compiler, &options) != SPVC_SUCCESS)
    return t.Fail("GLSL options could not be created");
  spvc_compiler_options_set_uint(options, SPVC_COMPILER_OPTION_GLSL_VERSION, 450);
  spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES, SPVC_FALSE);
  // Plain OpenGL has no separate texture and sampler objects in GLSL, which is why ReflectSamplers
  // must have combined them first.
  spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_VULKAN_SEMANTICS, SPVC_FALSE);
  // Stages may be linked into one program or used as separate programs.
  spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_SEPARATE_SHADER_OBJECTS, SPVC_TRUE);
  // SV_InstanceID counts from 0 as in Direct3D: no base-instance uniform.
  spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_SUPPORT_NONZERO_BASE_INSTANCE, SPVC_FALSE);
  // Depth 0..1 and the top-left origin come from glClipControl: no fix-ups.
  spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_FLIP_VERTEX_Y, SPVC_FALSE);
  spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_FIXUP_DEPTH_CONVENTION, SPVC_FALSE);
  spvc_compiler_install_compiler_options(t.compiler, options);
  const char* text = nullptr;
  if (spvc_compiler_compile(t.compiler, &text) != SPVC_SUCCESS || text == nullptr)
    return t.Fail("GLSL generation failed: " + cross.crossError);
  // The text belongs to the SPIRV-Cross context, so it is copied before the CrossContext is
  // destroyed.
  glsl = text;
  return true;
}

}  // namespace

// On success `errors` is left as it was. On failure `out` may be partly filled and must not be
// used.
bool SpirvToGlsl(const std::vector<std::uint32_t>& spirv, shadercode::Stage stage, const std::string& fileName,
                 const std::string& entryPoint, const std::string& source, shadercode::ShaderCode& out,
                 std::string& errors) {
  // The passes append to the lists in `out`, so a reused object has to be emptied first.
  out = shadercode::ShaderCode{};
  out.stage = stage;
  out.entryPoint = entryPoint;
  out.sourceName = fileName;
  Translation t;
  t.stage = stage;
  t.fileName = &fileName;
  t.source = &source;

  CrossContext cross;
  spvc_parsed_ir ir = nullptr;
  spvc_resources resources = nullptr;
  std::vector<std::pair<std::uint32_t, bool>> cubeBySlot;
  // Each step needs the handle made by the one before, so the order is fixed and the first failure
  // ends it. The compiler takes ownership of the parsed module, after which `ir` must not be used.
  bool ok = cross.context != nullptr &&
            spvc_context_parse_spirv(cross.context, spirv.data(), spirv.size(), &ir) == SPVC_SUCCESS &&
            spvc_context_create_compiler(cross.context, SPVC_BACKEND_GLSL, ir, SPVC_CAPTURE_MODE_TAKE_OWNERSHIP,
                                         &t.compiler) == SPVC_SUCCESS &&
            spvc_compiler_create_shader_resources(t.compiler, &resources) == SPVC_SUCCESS;
  // Records the message only; `ok` is already false and skips everything below.
  if (!ok) t.Fail("SPIR-V could not be read: " + cross.crossError);
  // `resources` was listed before any sampler was combined, so the pairs ReflectSamplers creates
  // are not in it.
  ok = ok && CheckTextureKinds(t, resources, cubeBySlot) && ReflectConstantBuffers(t, resources, out) &&
       ReflectVaryings(t, resources, true, out.inputs) && ReflectVaryings(t, resources, false, out.outputs) &&
       ReflectSamplers(t, out);
  if (ok) {
    // A pair knows only its slot, so the texture kind found by CheckTextureKinds is matched here.
    // Several pairs may share one texture, and each gets the flag.
    for (shadercode::SamplerPair& pair : out.samplers)
      for (const auto& [slot, cube] : cubeBySlot)
        if (slot == pair.textureSlot) pair.cube = cube;
    ok = EmitGlsl(t, cross, out.glsl);
  }
  if (!ok) errors = t.error;
  return ok;
}

}  // namespace d3dx

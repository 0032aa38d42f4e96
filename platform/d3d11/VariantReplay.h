// Draws draw variants (DrawVariant.h) in the current GL context, each once
// into a tiny target of the variant's formats, with stand-in textures of its
// kinds and its samplers, so that a software GL compiles their code now
// rather than inside a frame of the show. The same code runs on the worker
// contexts of the parallel warm-up and on the device's own context.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/d3d11/D3D11Shader.h"
#include "platform/d3d11/DrawVariant.h"
#include "platform/d3d11/GlState.h"

namespace d3d11 {

class ProgramCache;

// What a variant's hashes stand for.
struct ReplayStage {
  GLenum glStage = 0;
  std::string glsl;
  std::vector<shadercode::SamplerPair> samplers;
  GLuint program = 0;  // the device's own program, in its context; else built from glsl
};
using ReplayLayout = VertexFormat;
struct ReplayCatalog {
  std::unordered_map<std::uint64_t, ReplayStage> stages;
  std::unordered_map<std::uint64_t, ReplayLayout> layouts;
};

class VariantReplayer {
 public:
  // `programs` builds the stages that come without a program (may be null:
  // compiled then).
  explicit VariantReplayer(ProgramCache* programs);
  // Deletes what it made; its context must be current.
  ~VariantReplayer();
  VariantReplayer(const VariantReplayer&) = delete;
  VariantReplayer& operator=(const VariantReplayer&) = delete;

  // Draws `v` once. False when the catalog lacks one of its stages or its
  // layout, or a format is unknown (nothing is drawn then).
  bool Draw(const DrawVariant& v, const ReplayCatalog& catalog);
  // After others set GL state in this context.
  void ForgetState() { gl_.Reset(); }

 private:
  GLuint Program(std::uint64_t hash, const ReplayStage& stage);
  GLuint VertexArray(std::uint64_t hash, const ReplayLayout& layout);
  GLuint Texture(const VariantTexture& t);
  GLuint Sampler(const VariantTexture& t);
  GLuint Framebuffer(const DrawVariant& v);
  void ApplyState(const DrawVariant& v);

  ProgramCache* programs_;
  GlState gl_;
  GLuint zeros_ = 0;
  std::unordered_map<std::uint64_t, GLuint> ownPrograms_;
  std::map<std::vector<std::uint64_t>, GLuint> pipelines_;
  std::unordered_map<std::uint64_t, GLuint> vertexArrays_;
  std::map<std::vector<std::uint32_t>, GLuint> textures_, samplers_, framebuffers_;
  std::vector<GLuint> attachments_;
};

}  // namespace d3d11

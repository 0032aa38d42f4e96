// Linked shader programs kept on disk between runs, so that a second start
// does not compile GLSL again: one file per program under
// $XDG_CACHE_HOME/tessary/programs (else ~/.cache/tessary/programs), named by
// a hash of the driver (GL_RENDERER, GL_VERSION), the stage and the source.
//
// A file is outside input: it is taken only when its length fields fit the
// file, its checksum holds, it names this driver and this very source (not
// just the hash), and the driver accepts the binary; anything else is
// refused, compiled anew from the source and written over.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <string>

namespace d3d11 {

class ProgramCache {
 public:
  // The folder from the environment (XDG_CACHE_HOME if absolute, else
  // $HOME/.cache), plus "tessary/programs"; empty when neither is set.
  static std::string DefaultFolder();

  // An empty folder turns the cache off. Reads the driver strings of the
  // current context; off too when the driver has no program binary format.
  explicit ProgramCache(std::string folder);

  // A separable program of one stage from `glsl`, from the cache when it has
  // a good entry, else compiled (and stored). 0 with `log` filled when the
  // source does not compile.
  GLuint Build(GLenum stage, const std::string& glsl, std::string* log);

  bool Enabled() const { return !folder_.empty(); }
  // What the last Build did, for tests and benchmarks.
  enum class Outcome { Compiled, Loaded, Refused };
  Outcome LastOutcome() const { return last_; }
  // The file that holds the program of `stage` and `glsl`.
  std::string EntryPath(GLenum stage, const std::string& glsl) const;

 private:
  GLuint Load(const std::string& path, GLenum stage, const std::string& glsl);
  void Store(const std::string& path, GLenum stage, const std::string& glsl, GLuint program);

  std::string folder_;
  std::string driver_;
  Outcome last_ = Outcome::Compiled;
};

// FNV-1a, 64 bits: names cache entries and checks their bytes.
std::uint64_t Fnv64(const void* data, std::size_t size, std::uint64_t seed = 14695981039346656037ull);

}  // namespace d3d11

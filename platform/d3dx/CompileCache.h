// Compiled shader blobs kept on disk between runs, so that a second start
// neither forks the compile server nor runs the HLSL front end and the GLSL
// back end again: one file per compile under $XDG_CACHE_HOME/tessary/shaders
// (beside the program cache, by the same rule), named by a hash of the
// compile's key.
//
// The key is everything that decides a compile's result: the translator's
// stamp, the source bytes, the macros, the entry point, the profile, the
// flags and the file name (the blob carries it). Sources have no includes
// (the compile refuses include handlers, and the front end has no include
// resolver), so the source bytes are all of the text.
//
// A file is outside input: it is taken only when it is a regular file within
// the bound, its checksum holds, it carries this stamp and this very key
// byte for byte (not just its hash), and the blob parses; anything else is a
// miss, compiled anew and written over. Writes go to a temporary file renamed
// over the entry, so a reader sees the old entry or the whole new one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace d3dx {

// Bump whenever what a compile produces for the same input changes: the HLSL
// options, the GLSL generation, the reflection, the source limits, the blob
// format. Entries of another stamp are misses.
constexpr std::uint32_t kTranslatorStamp = 1;

// The key's bytes, each field length-prefixed so that no two field lists
// read the same.
class CompileKey {
 public:
  CompileKey();
  void Add(std::string_view field);
  void Add(std::uint64_t value);
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// $XDG_CACHE_HOME/tessary/shaders (else ~/.cache/tessary/shaders); empty,
// and so off, when neither is set.
std::string DefaultCompileCacheFolder();

// The file that holds the compile of `key` in `folder`.
std::string CompileCacheEntryPath(const std::string& folder, const CompileKey& key);

enum class CacheLookup { Hit, Missing, Refused };

// The blob bytes of `key` when `folder` holds a good entry for it.
CacheLookup LoadCompiled(const std::string& folder, const CompileKey& key, std::vector<std::uint8_t>& code);

// Writes the entry of `key`; false (and nothing left behind) when the folder
// or the file cannot be written. A cache that cannot be written costs only
// speed.
bool StoreCompiled(const std::string& folder, const CompileKey& key, const std::vector<std::uint8_t>& code);

}  // namespace d3dx

/*
 * Stores compiled blobs as single files and reads them back after checking every field.
 * StoreCompiled and LoadCompiled share one byte layout and must change together. The key's hash
 * picks the file and the key's full bytes, stored inside, decide whether it matches, so two keys
 * with one hash merely displace each other.
 */
#include "platform/d3dx/CompileCache.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/crt/RegularFile.h"
#include "platform/d3d11/ProgramCache.h"
#include "platform/d3d11/ShaderCode.h"

namespace d3dx {
namespace {

// Has no terminating zero, so it is written and compared by its size, not as a C string.
constexpr char kMagic[8] = {'T', 'S', 'S', 'H', 'D', 'v', '0', '1'};
// Far above any compile of this show (sources 4 MiB at most, blobs tens of
// KiB); a longer file is not ours.
constexpr std::size_t kMaxEntryBytes = 32u << 20;

void AppendU64(std::string& out, std::uint64_t value) { out.append(reinterpret_cast<const char*>(&value), sizeof value); }

// Copies instead of casting, because fields behind a key of arbitrary length may be unaligned.
// Both directions use the machine's own byte order.
std::uint64_t ReadU64(const unsigned char* at) {
  std::uint64_t value = 0;
  std::memcpy(&value, at, sizeof value);
  return value;
}

}  // namespace

// With the stamp as the first field, a new stamp also changes the hash and so, in practice, the
// file name.
CompileKey::CompileKey() { Add(kTranslatorStamp); }

// The length in front keeps "ab", "c" apart from "a", "bc", whose joined text is the same.
void CompileKey::Add(std::string_view field) {
  AppendU64(bytes_, field.size());
  bytes_.append(field);
}

// Numbers take a fixed eight bytes and carry no length, so callers must add the same fields in the
// same order for keys to compare.
void CompileKey::Add(std::uint64_t value) { AppendU64(bytes_, value); }

std::string DefaultCompileCacheFolder() {
  const std::string programs = d3d11::ProgramCache::DefaultFolder();
  // An empty folder has to stay empty; going on would yield "/shaders" at the root of the file
  // system.
  if (programs.empty()) return {};
  return std::filesystem::path(programs).parent_path().string() + "/shaders";
}

std::string CompileCacheEntryPath(const std::string& folder, const CompileKey& key) {
  const std::string& bytes = key.Bytes();
  char name[32];
  std::snprintf(name, sizeof name, "/%016llx.bin",
                static_cast<unsigned long long>(d3d11::Fnv64(bytes.data(), bytes.size())));
  return folder + name;
}

// Entry: magic, stamp (u64), key length (u64), key, blob length (u64), blob,
// FNV-1a of everything before it (u64).
CacheLookup LoadCompiled(const std::string& folder, const CompileKey& key, std::vector<std::uint8_t>& code) {
  const std::string path = CompileCacheEntryPath(folder, key);
  if (access(path.c_str(), F_OK) != 0) return CacheLookup::Missing;
  std::vector<unsigned char> bytes;
  if (!platform::ReadRegularFile(path, kMaxEntryBytes, bytes).ok) return CacheLookup::Refused;
  const std::string& wanted = key.Bytes();
  // The fixed part is 8 + 4 * 8 = 40 bytes: magic, stamp, two lengths and checksum. A key of 100
  // bytes therefore needs a file of at least 140, which keeps the reads below inside the buffer.
  constexpr std::size_t kFixed = sizeof kMagic + 4 * sizeof(std::uint64_t);
  if (bytes.size() < kFixed + wanted.size()) return CacheLookup::Refused;
  const std::size_t body = bytes.size() - sizeof(std::uint64_t);
  if (ReadU64(bytes.data() + body) != d3d11::Fnv64(bytes.data(), body)) return CacheLookup::Refused;
  const unsigned char* at = bytes.data();
  if (std::memcmp(at, kMagic, sizeof kMagic) != 0) return CacheLookup::Refused;
  at += sizeof kMagic;
  // The stored key length must equal the wanted one before the keys are compared, so the
  // comparison covers the whole stored key.
  if (ReadU64(at) != kTranslatorStamp || ReadU64(at + 8) != wanted.size()) return CacheLookup::Refused;
  at += 16;
  if (std::memcmp(at, wanted.data(), wanted.size()) != 0) return CacheLookup::Refused;
  at += wanted.size();
  const std::uint64_t length = ReadU64(at);
  at += 8;
  // The blob fills the rest exactly.
  if (length != std::uint64_t(bytes.data() + body - at)) return CacheLookup::Refused;
  shadercode::ShaderCode parsed;
  if (length == 0 || !shadercode::ParseShaderCode(at, std::size_t(length), parsed)) return CacheLookup::Refused;
  // Written on a hit alone; with any other result the caller's vector is left as it was.
  code.assign(at, at + length);
  return CacheLookup::Hit;
}

bool StoreCompiled(const std::string& folder, const CompileKey& key, const std::vector<std::uint8_t>& code) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return false;
  std::string out(kMagic, sizeof kMagic);
  AppendU64(out, kTranslatorStamp);
  AppendU64(out, key.Bytes().size());
  out += key.Bytes();
  AppendU64(out, code.size());
  out.append(reinterpret_cast<const char*>(code.data()), code.size());
  AppendU64(out, d3d11::Fnv64(out.data(), out.size()));
  // LoadCompiled refuses files above this bound, so writing one would be wasted.
  if (out.size() > kMaxEntryBytes) return false;
  // Unique per process and call: other starts, and other threads of this
  // one, may write the same entry at the same time.
  static std::atomic<unsigned> serial{0};
  const std::string path = CompileCacheEntryPath(folder, key);
  const std::string temporary = path + "." + std::to_string(getpid()) + "." + std::to_string(serial++) + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  // fclose comes first in the condition below, so the file is closed even after a short write, and
  // its result counts because buffered bytes may reach the disk only then. The temporary file lies
  // in the same folder, as rename cannot cross file systems.
  const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  if (std::fclose(file) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace d3dx

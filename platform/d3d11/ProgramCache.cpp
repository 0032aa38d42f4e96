/*
 * Turns GLSL into separable programs, taking the driver's binary from disk where it can and
 * compiling otherwise. Build leads the way: it tries Load on the path from EntryPath, and on a
 * miss or refusal runs CompileSeparable and hands the result to Store. Load and Store must agree
 * field for field on the entry layout. Disk failures are not reported to the caller, since they
 * cost only a compile. The constructor and Build call GL, so a context must be current.
 */
#include "platform/d3d11/ProgramCache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace d3d11 {
namespace {

// Change this with the entry layout: Load then refuses old entries, and Build compiles and
// replaces them.
constexpr char kMagic[8] = {'T', 'S', 'P', 'R', 'G', 'v', '0', '1'};
// Far above any program of this show (tens of KiB); a longer file is not ours.
constexpr std::size_t kMaxEntryBytes = 16u << 20;

void Append(std::vector<std::uint8_t>& out, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out.insert(out.end(), bytes, bytes + size);
}
// Writes the value's bytes in the machine's own order. Callers cast to fixed-width types so that
// the sizes match what Load reads with Value.
template <class T>
void AppendValue(std::vector<std::uint8_t>& out, T value) {
  Append(out, &value, sizeof value);
}

// Reads fields front to back; any read past the end fails the whole entry.
struct Reader {
  const std::uint8_t* at;
  const std::uint8_t* end;
  bool ok = true;
  const std::uint8_t* Take(std::size_t size) {
    // Comparing with the bytes left, not forming at + size, keeps a huge length from running past
    // the buffer. Once ok is false, later reads fail too and Value gives zero.
    if (!ok || std::size_t(end - at) < size) {
      ok = false;
      return nullptr;
    }
    const std::uint8_t* p = at;
    at += size;
    return p;
  }
  template <class T>
  T Value() {
    T v{};
    if (const std::uint8_t* p = Take(sizeof v)) std::memcpy(&v, p, sizeof v);
    return v;
  }
};

// The stage's hash seeds the text's hash, so the same text in two stages gets two keys.
std::uint64_t SourceHash(GLenum stage, const std::string& glsl) {
  return Fnv64(glsl.data(), glsl.size(), Fnv64(&stage, sizeof stage));
}

// Creates each level in turn: "/a/b" makes "/a", then "/a/b". Starting at 1 skips the empty part
// before a leading slash.
bool MakeFolders(const std::string& path) {
  for (std::size_t slash = 1; slash <= path.size(); ++slash) {
    if (slash != path.size() && path[slash] != '/') continue;
    const std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  // EEXIST is also what mkdir reports for a plain file, so the result is checked to be a folder.
  struct stat s {};
  return stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

// Returns 0 on failure, with the compile or link message in `log` (cut to 2047 characters) if that
// is not null. The caller owns the program returned.
GLuint CompileSeparable(GLenum stage, const std::string& glsl, std::string* log) {
  const GLuint shader = glCreateShader(stage);
  const char* source = glsl.c_str();
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint compiled = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  const GLuint program = glCreateProgram();
  // Both parameters take effect at the next link, so they must be set before glLinkProgram.
  glProgramParameteri(program, GL_PROGRAM_SEPARABLE, GL_TRUE);
  glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  if (compiled) {
    glAttachShader(program, shader);
    glLinkProgram(program);
    glDetachShader(program, shader);
  }
  GLint linked = 0;
  // After a failed compile `linked` stays 0, so one branch cleans up for both kinds of failure.
  if (compiled) glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    char text[2048] = {};
    if (compiled)
      glGetProgramInfoLog(program, sizeof text, nullptr, text);
    else
      glGetShaderInfoLog(shader, sizeof text, nullptr, text);
    if (log) *log = text;
    glDeleteProgram(program);
    glDeleteShader(shader);
    return 0;
  }
  glDeleteShader(shader);
  return program;
}

}  // namespace

// Arithmetic wraps modulo 2^64. An empty range returns the seed, and a result can seed the next
// call to chain ranges. Any change here invalidates the stored names and checksums.
std::uint64_t Fnv64(const void* data, std::size_t size, std::uint64_t seed) {
  std::uint64_t h = seed;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  return h;
}

// Returns an empty string when neither variable holds an absolute path.
std::string ProgramCache::DefaultFolder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  // The base directory rules: a relative path is to be ignored.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/tessary/programs";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.cache/tessary/programs";
  return {};
}

ProgramCache::ProgramCache(std::string folder) : folder_(std::move(folder)) {
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  const GLubyte* renderer = glGetString(GL_RENDERER);
  const GLubyte* version = glGetString(GL_VERSION);
  // Without a binary format or driver strings nothing could be stored or matched, so the folder is
  // dropped. A program binary belongs to the driver that made it, hence the renderer and version
  // kept below.
  if (formats <= 0 || !renderer || !version) folder_.clear();
  if (!folder_.empty())
    driver_ = std::string(reinterpret_cast<const char*>(renderer)) + "\n" + reinterpret_cast<const char*>(version);
}

std::string ProgramCache::EntryPath(GLenum stage, const std::string& glsl) const {
  // Mixing in the driver gives each driver its own file names in one folder. Should two keys
  // collide, Load still compares the driver text in full and the source by size and hash.
  const std::uint64_t key = SourceHash(stage, glsl) ^ Fnv64(driver_.data(), driver_.size());
  char name[32];
  std::snprintf(name, sizeof name, "/%016llx.bin", static_cast<unsigned long long>(key));
  return folder_ + name;
}

GLuint ProgramCache::Build(GLenum stage, const std::string& glsl, std::string* log) {
  last_ = Outcome::Compiled;
  if (!Enabled()) return CompileSeparable(stage, glsl, log);
  const std::string path = EntryPath(stage, glsl);
  // Tells a missing entry (Compiled) from one that exists but did not load (Refused). Refused
  // stays set even when the compile below succeeds.
  if (access(path.c_str(), F_OK) == 0) {
    if (const GLuint program = Load(path, stage, glsl)) {
      last_ = Outcome::Loaded;
      return program;
    }
    last_ = Outcome::Refused;
  }
  const GLuint program = CompileSeparable(stage, glsl, log);
  // Overwrites a refused entry. A failed compile stores nothing and is tried again next time.
  if (program) Store(path, stage, glsl, program);
  return program;
}

GLuint ProgramCache::Load(const std::string& path, GLenum stage, const std::string& glsl) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return 0;
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
    Append(bytes, buffer, n);
    // Stops reading soon after the limit, so an oversized file takes at most one more buffer of
    // memory.
    if (bytes.size() > kMaxEntryBytes) break;
  }
  std::fclose(file);
  if (bytes.size() > kMaxEntryBytes || bytes.size() < sizeof(kMagic) + sizeof(std::uint64_t)) return 0;

  const std::size_t body = bytes.size() - sizeof(std::uint64_t);
  std::uint64_t checksum = 0;
  std::memcpy(&checksum, bytes.data() + body, sizeof checksum);
  // Covers everything before the last eight bytes and is checked before the fields are used.
  if (checksum != Fnv64(bytes.data(), body)) return 0;
  Reader r{bytes.data(), bytes.data() + body};
  const std::uint8_t* magic = r.Take(sizeof kMagic);
  if (!magic || std::memcmp(magic, kMagic, sizeof kMagic) != 0) return 0;
  const auto driverLength = r.Value<std::uint32_t>();
  const std::uint8_t* driver = r.Take(driverLength);
  if (!driver || driverLength != driver_.size() || std::memcmp(driver, driver_.data(), driverLength) != 0) return 0;
  if (r.Value<std::uint32_t>() != stage) return 0;
  // Both reads must stay in this order, size and then hash, as Store writes them.
  if (r.Value<std::uint64_t>() != glsl.size() || r.Value<std::uint64_t>() != SourceHash(stage, glsl)) return 0;
  const auto format = r.Value<std::uint32_t>();
  const auto length = r.Value<std::uint32_t>();
  const std::uint8_t* binary = r.Take(length);
  // Reading must end exactly at the checksum; leftover bytes refuse the entry as much as missing
  // ones.
  if (!r.ok || r.at != r.end || length == 0) return 0;

  const GLuint program = glCreateProgram();
  glProgramParameteri(program, GL_PROGRAM_SEPARABLE, GL_TRUE);
  glProgramBinary(program, format, binary, GLsizei(length));
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    glDeleteProgram(program);
    // A rejected binary can raise a GL error. It is drained here, along with errors raised
    // earlier, so that a later glGetError does not report it.
    while (glGetError() != GL_NO_ERROR) {
    }
    return 0;
  }
  return program;
}

void ProgramCache::Store(const std::string& path, GLenum stage, const std::string& glsl, GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  // Half the read limit leaves room for the header fields around the binary, so that Load does not
  // refuse the entry for its size.
  if (length <= 0 || std::size_t(length) > kMaxEntryBytes / 2 || !MakeFolders(folder_)) return;
  std::vector<std::uint8_t> binary(static_cast<std::size_t>(length));
  GLenum format = 0;
  GLsizei written = 0;
  glGetProgramBinary(program, length, &written, &format, binary.data());
  if (written <= 0) return;
  std::vector<std::uint8_t> out;
  Append(out, kMagic, sizeof kMagic);
  AppendValue(out, std::uint32_t(driver_.size()));
  Append(out, driver_.data(), driver_.size());
  AppendValue(out, std::uint32_t(stage));
  AppendValue(out, std::uint64_t(glsl.size()));
  AppendValue(out, SourceHash(stage, glsl));
  AppendValue(out, std::uint32_t(format));
  AppendValue(out, std::uint32_t(written));
  Append(out, binary.data(), std::size_t(written));
  // The hash is computed before the append, so it covers all earlier bytes but not itself. The
  // fixed fields come to 48 bytes, plus driver text and binary.
  AppendValue(out, Fnv64(out.data(), out.size()));
  // Written aside and renamed over, so that a reader (another start at the
  // same time) sees the old entry or the whole new one.
  const std::string temporary = path + "." + std::to_string(getpid()) + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return;
  const bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  // fclose comes first: it runs even after a short write, and its result shows whether the
  // buffered bytes got out. The rename happens only if both succeeded.
  if (std::fclose(file) != 0 || !ok || std::rename(temporary.c_str(), path.c_str()) != 0)
    std::remove(temporary.c_str());
}

}  // namespace d3d11

// The compile cache: a hit hands back exactly the blob a compile makes and
// runs no compile; any change to what decides a compile misses; an entry
// that is damaged, truncated, foreign or not a file is a miss that gets
// written anew; failures are never kept; an empty folder turns it off.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/d3d11/ProgramCache.h"
#include "platform/d3dx/D3DX11Compile.h"
#include "tests/d3dx/ShaderFolder.h"

namespace {

namespace fs = std::filesystem;
using platform::ShaderCacheOutcome;

const char kPixel[] =
    "float4 Tint_PS(float4 p : SV_POSITION) : SV_TARGET\n"
    "{\n"
    "    return float4(TINT, 0, 0, 1);\n"
    "}\n";

struct Compiled {
  HRESULT hr = E_FAIL;
  std::vector<std::uint8_t> code;
  ShaderCacheOutcome cache = ShaderCacheOutcome::Off;
};

Compiled Compile(const char* tint, const char* entry = "Tint_PS", const wchar_t* file = L"data\\tint_PS.hlsl") {
  const D3D10_SHADER_MACRO macros[] = {{"TINT", tint}, {nullptr, nullptr}};
  Compiled r;
  ID3D10Blob* code = nullptr;
  ID3D10Blob* errors = nullptr;
  r.hr = D3DX11CompileFromFileW(file, macros, nullptr, entry, "ps_5_0", 0, 0, nullptr, &code, &errors, nullptr);
  r.cache = platform::LastShaderCacheOutcome();
  if (code != nullptr) {
    const auto* bytes = static_cast<const std::uint8_t*>(code->GetBufferPointer());
    r.code.assign(bytes, bytes + code->GetBufferSize());
    code->Release();
  }
  if (errors != nullptr) errors->Release();
  return r;
}

class CompileCache : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.Write("tint_PS.hlsl", kPixel);
    platform::SetShaderCacheDirectory(cache.string());
  }
  void TearDown() override { platform::UseDefaultShaderCacheDirectory(); }

  std::vector<fs::path> Entries() const {
    std::vector<fs::path> entries;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(cache, ec)) entries.push_back(e.path());
    return entries;
  }

  d3dxtest::ShaderFolder folder;
  const fs::path cache = folder.root / "xdg" / "tessary" / "shaders";
};

TEST_F(CompileCache, AHitIsExactlyTheCompileAndRunsNone) {
  const Compiled first = Compile("0.5");
  ASSERT_EQ(first.hr, S_OK);
  EXPECT_EQ(first.cache, ShaderCacheOutcome::Missing);
  ASSERT_EQ(Entries().size(), 1u);

  const Compiled second = Compile("0.5");
  ASSERT_EQ(second.hr, S_OK);
  EXPECT_EQ(second.cache, ShaderCacheOutcome::Hit);
  EXPECT_EQ(second.code, first.code);

  // The same compile with the cache off makes the same bytes.
  platform::SetShaderCacheDirectory("");
  const Compiled uncached = Compile("0.5");
  EXPECT_EQ(uncached.cache, ShaderCacheOutcome::Off);
  EXPECT_EQ(uncached.code, first.code);
}

TEST_F(CompileCache, ChangingWhatDecidesTheCompileMisses) {
  ASSERT_EQ(Compile("0.5").cache, ShaderCacheOutcome::Missing);
  const Compiled otherMacro = Compile("0.25");
  EXPECT_EQ(otherMacro.cache, ShaderCacheOutcome::Missing);

  folder.Write("tint_PS.hlsl", std::string(kPixel) + "// a comment changes the bytes\n");
  EXPECT_EQ(Compile("0.5").cache, ShaderCacheOutcome::Missing);
  // Another name for the same text: the blob carries the file name.
  folder.Write("tint2_PS.hlsl", kPixel);
  EXPECT_EQ(Compile("0.5", "Tint_PS", L"data\\tint2_PS.hlsl").cache, ShaderCacheOutcome::Missing);

  // Each kept entry is its own: back to the first text, both macros hit.
  folder.Write("tint_PS.hlsl", kPixel);
  EXPECT_EQ(Compile("0.5").cache, ShaderCacheOutcome::Hit);
  const Compiled again = Compile("0.25");
  EXPECT_EQ(again.cache, ShaderCacheOutcome::Hit);
  EXPECT_EQ(again.code, otherMacro.code);
  EXPECT_EQ(Entries().size(), 4u);
}

TEST_F(CompileCache, FailedCompilesAreNotKept) {
  const Compiled wrongEntry = Compile("0.5", "NoSuch_PS");
  EXPECT_TRUE(FAILED(wrongEntry.hr));
  const Compiled again = Compile("0.5", "NoSuch_PS");
  EXPECT_TRUE(FAILED(again.hr));
  EXPECT_EQ(again.cache, ShaderCacheOutcome::Missing);
  EXPECT_TRUE(Entries().empty());
}

TEST_F(CompileCache, ABadEntryIsAMissAndIsWrittenAnew) {
  const Compiled good = Compile("0.5");
  ASSERT_EQ(good.hr, S_OK);
  ASSERT_EQ(Entries().size(), 1u);
  const fs::path entry = Entries().front();
  std::string bytes;
  {
    std::ifstream in(entry, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(bytes.size(), 64u);

  // Magic, stamp, key length, key, blob length, blob.
  std::uint64_t keyLength = 0;
  std::memcpy(&keyLength, bytes.data() + 16, sizeof keyLength);
  const std::size_t blobStart = 32 + std::size_t(keyLength) + 8;
  ASSERT_LT(blobStart, bytes.size() - 8);
  auto write = [&](const std::string& text) { std::ofstream(entry, std::ios::binary | std::ios::trunc) << text; };
  std::string flipped = bytes;
  flipped[flipped.size() / 2] ^= 0x20;
  // Changed and sealed again with a good checksum: only the field is wrong.
  auto resealed = [&](std::size_t at) {
    std::string text = bytes.substr(0, bytes.size() - 8);
    text[at] ^= 1;
    const std::uint64_t sum = d3d11::Fnv64(text.data(), text.size());
    return text.append(reinterpret_cast<const char*>(&sum), sizeof sum);
  };
  const struct {
    const char* what;
    std::function<void()> damage;
  } kCases[] = {
      {"empty", [&] { write(""); }},
      {"truncated", [&] { write(bytes.substr(0, bytes.size() / 2)); }},
      {"one byte short", [&] { write(bytes.substr(0, bytes.size() - 1)); }},
      {"one byte flipped", [&] { write(flipped); }},
      {"another magic", [&] { write(resealed(0)); }},
      {"another stamp", [&] { write(resealed(8)); }},
      {"another key", [&] { write(resealed(40)); }},  // the key's first field, a hash collision's shape
      {"a blob that does not parse", [&] { write(resealed(blobStart)); }},
      {"longer", [&] { write(bytes + "x"); }},
      {"foreign", [&] { write("not a cache entry at all, but long enough to pass a length check............"); }},
      {"a directory", [&] { fs::remove(entry), fs::create_directory(entry); }},
      {"a FIFO", [&] { fs::remove(entry), ::mkfifo(entry.c_str(), 0600); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    c.damage();
    const Compiled refused = Compile("0.5");
    EXPECT_EQ(refused.hr, S_OK);
    EXPECT_EQ(refused.cache, ShaderCacheOutcome::Refused);
    EXPECT_EQ(refused.code, good.code);
    // A directory is not the cache's to remove: it stays refused until gone.
    if (fs::is_directory(entry)) {
      EXPECT_EQ(Compile("0.5").cache, ShaderCacheOutcome::Refused);
      fs::remove(entry);
      EXPECT_EQ(Compile("0.5").cache, ShaderCacheOutcome::Missing);
    }
    const Compiled healed = Compile("0.5");
    EXPECT_EQ(healed.cache, ShaderCacheOutcome::Hit);
    EXPECT_EQ(healed.code, good.code);
  }
}

TEST_F(CompileCache, AFolderThatCannotBeMadeOnlyCostsTheCache) {
  const fs::path file = folder.root / "plain";
  std::ofstream(file) << "a file where the folder would go";
  platform::SetShaderCacheDirectory((file / "shaders").string());
  const Compiled r = Compile("0.5");
  EXPECT_EQ(r.hr, S_OK);
  EXPECT_EQ(r.cache, ShaderCacheOutcome::Missing);
  EXPECT_FALSE(r.code.empty());
}

}  // namespace

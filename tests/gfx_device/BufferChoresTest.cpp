// The buffer chores every wrapper and effect shares: what the created buffers
// are, what refuses to be created, and the write-discard upload, above all
// that a buffer which cannot be mapped runs none of the caller's writing.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "gfx/BufferCreation.h"
#include "gfx/BufferUpload.h"
#include "gfx/ReleaseAndClear.h"
#include "tests/d3d11/D3D11TestSupport.h"

namespace {

class BufferChoresTest : public d3d11test::DeviceTest {
 protected:
  // The buffer's bytes, through a staging copy.
  std::vector<std::uint8_t> Contents(ID3D11Buffer* buffer) {
    D3D11_BUFFER_DESC desc{};
    buffer->GetDesc(&desc);
    D3D11_BUFFER_DESC stagingDesc{desc.ByteWidth, D3D11_USAGE_STAGING, 0, D3D11_CPU_ACCESS_READ, 0, 0};
    ID3D11Buffer* staging = nullptr;
    EXPECT_EQ(device->CreateBuffer(&stagingDesc, nullptr, &staging), S_OK);
    if (staging == nullptr) return {};
    context->CopyResource(staging, buffer);
    std::vector<std::uint8_t> bytes(desc.ByteWidth);
    D3D11_MAPPED_SUBRESOURCE mapped{};
    EXPECT_EQ(context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped), S_OK);
    if (mapped.pData != nullptr) {
      std::memcpy(bytes.data(), mapped.pData, bytes.size());
      context->Unmap(staging, 0);
    }
    ReleaseAndClear(staging);
    return bytes;
  }
  static D3D11_BUFFER_DESC Desc(ID3D11Buffer* buffer) {
    D3D11_BUFFER_DESC desc{};
    buffer->GetDesc(&desc);
    return desc;
  }
};

TEST_F(BufferChoresTest, CreatesEachKindWithItsUsageAndData) {
  const std::array<std::uint32_t, 4> data = {1, 2, 3, 0xdeadbeef};
  struct Case {
    const char* name;
    D3D11_USAGE usage;
    UINT bind;
    UINT cpuAccess;
    bool hasData;
  };
  const Case cases[] = {
      {"static vertices", D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0, true},
      {"dynamic vertices", D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER, D3D11_CPU_ACCESS_WRITE, true},
      {"indices", D3D11_USAGE_DEFAULT, D3D11_BIND_INDEX_BUFFER, 0, true},
      {"constants", D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER, D3D11_CPU_ACCESS_WRITE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ID3D11Buffer* buffer = nullptr;
    bool made = false;
    if (c.bind == D3D11_BIND_INDEX_BUFFER)
      made = CreateIndexBuffer(device, data.data(), sizeof(data), &buffer);
    else if (c.bind == D3D11_BIND_CONSTANT_BUFFER)
      made = CreateDynamicConstantBuffer(device, sizeof(data), &buffer);
    else
      made = CreateVertexBuffer(device, data.data(), sizeof(data), c.usage == D3D11_USAGE_DYNAMIC, &buffer);
    ASSERT_TRUE(made);
    ASSERT_NE(buffer, nullptr);
    const D3D11_BUFFER_DESC desc = Desc(buffer);
    EXPECT_EQ(desc.ByteWidth, sizeof(data));
    EXPECT_EQ(desc.Usage, c.usage);
    EXPECT_EQ(desc.BindFlags, c.bind);
    EXPECT_EQ(desc.CPUAccessFlags, c.cpuAccess);
    if (c.hasData) {
      const std::vector<std::uint8_t> bytes = Contents(buffer);
      ASSERT_EQ(bytes.size(), sizeof(data));
      EXPECT_EQ(std::memcmp(bytes.data(), data.data(), sizeof(data)), 0);
    }
    ReleaseAndClear(buffer);
  }
}

// No bytes, or more than a buffer's width can say, is refused before the
// device is asked: a size that wrapped would make a smaller buffer than the
// data later copied into it.
TEST_F(BufferChoresTest, RefusesSizesABufferCannotHold) {
  const std::uint8_t byte = 0;
  const std::size_t tooLarge = std::size_t{std::numeric_limits<UINT>::max()} + 1;
  for (std::size_t bytes : {std::size_t{0}, tooLarge}) {
    SCOPED_TRACE(bytes);
    ID3D11Buffer* buffer = nullptr;
    EXPECT_FALSE(CreateVertexBuffer(device, &byte, bytes, false, &buffer));
    EXPECT_FALSE(CreateVertexBuffer(device, &byte, bytes, true, &buffer));
    EXPECT_FALSE(CreateIndexBuffer(device, &byte, bytes, &buffer));
    EXPECT_EQ(buffer, nullptr);
  }
}

TEST_F(BufferChoresTest, UploadReplacesTheWholeBlock) {
  struct Block {
    float values[4];
    std::int32_t mode;
    std::int32_t pad[3];
  };
  ID3D11Buffer* buffer = nullptr;
  ASSERT_TRUE(CreateDynamicConstantBuffer(device, sizeof(Block), &buffer));
  for (int round = 1; round <= 2; ++round) {
    const Block block{{0.5f * round, 1.0f, -2.0f, 3.25f}, 7 * round, {0, 0, 0}};
    ASSERT_TRUE(UploadDiscard(context, buffer, block));
    const std::vector<std::uint8_t> bytes = Contents(buffer);
    ASSERT_EQ(bytes.size(), sizeof(Block));
    EXPECT_EQ(std::memcmp(bytes.data(), &block, sizeof(Block)), 0) << round;
  }
  ReleaseAndClear(buffer);
}

// A buffer without CPU write access cannot be mapped: the writer never runs,
// so what it would have done (advance a random sequence, change a count)
// does not happen, and the buffer keeps its data.
TEST_F(BufferChoresTest, AFailedMapRunsNoneOfTheWriting) {
  const std::array<std::uint32_t, 4> kept = {9, 8, 7, 6};
  ID3D11Buffer* fixed = nullptr;
  ASSERT_TRUE(CreateVertexBuffer(device, kept.data(), sizeof(kept), false, &fixed));
  int calls = 0;
  EXPECT_FALSE(WriteDiscard(context, fixed, [&](void*) { ++calls; }));
  EXPECT_EQ(calls, 0);
  const std::array<std::uint32_t, 4> other = {1, 1, 1, 1};
  EXPECT_FALSE(UploadDiscard(context, fixed, other.data(), sizeof(other)));
  const std::vector<std::uint8_t> bytes = Contents(fixed);
  ASSERT_EQ(bytes.size(), sizeof(kept));
  EXPECT_EQ(std::memcmp(bytes.data(), kept.data(), sizeof(kept)), 0);

  ID3D11Buffer* dynamic = nullptr;
  ASSERT_TRUE(CreateVertexBuffer(device, kept.data(), sizeof(kept), true, &dynamic));
  EXPECT_TRUE(WriteDiscard(context, dynamic, [&](void* mapped) {
    ++calls;
    std::memcpy(mapped, other.data(), sizeof(other));
  }));
  EXPECT_EQ(calls, 1);
  const std::vector<std::uint8_t> written = Contents(dynamic);
  ASSERT_EQ(written.size(), sizeof(other));
  EXPECT_EQ(std::memcmp(written.data(), other.data(), sizeof(other)), 0);
  ReleaseAndClear(dynamic);
  ReleaseAndClear(fixed);
}

}  // namespace

// The D3DX picture loaders with pictures decoded ahead: a damaged file in the
// prefetch list is reported by its own load call, once, with the same line as
// without the prefetch, and never while it is decoded ahead.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/d3dx/D3DX11Texture.h"
#include "platform/d3dx/PicturePrefetch.h"
#include "support/HeadlessDevice.h"
#include "tests/d3dx/ShaderFolder.h"

namespace {

void Append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

std::string Png(int w, int h) {
  std::string rgba(static_cast<std::size_t>(w) * h * 4, '\0');
  for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<char>(i * 13);
  std::string out;
  stbi_write_png_to_func(Append, &out, w, h, 4, rgba.data(), w * 4);
  return out;
}

// The call's result and what it wrote to standard error.
std::pair<HRESULT, std::string> LoadView(ID3D11Device* device, const wchar_t* file) {
  testing::internal::CaptureStderr();
  ID3D11ShaderResourceView* view = nullptr;
  const HRESULT hr = D3DX11CreateShaderResourceViewFromFileW(device, file, nullptr, nullptr, &view, nullptr);
  if (view != nullptr) view->Release();
  return {hr, testing::internal::GetCapturedStderr()};
}

TEST(PrefetchedTexture, ADamagedPictureIsReportedOnceByItsOwnLoad) {
  d3dxtest::ShaderFolder folder;
  HeadlessDevice device;
  ASSERT_TRUE(device.ok()) << device.error();
  const std::string png = Png(33, 17);
  folder.Write("good.png", png);
  folder.Write("damaged.png", png.substr(0, png.size() - 40));

  const auto [directResult, directLine] = LoadView(device.device, L"data\\damaged.png");
  ASSERT_TRUE(FAILED(directResult));
  ASSERT_NE(directLine.find("data\\damaged.png"), std::string::npos) << directLine;

  testing::internal::CaptureStderr();
  d3dx::PicturePrefetch prefetch(2);
  prefetch.Add({L"data\\damaged.png", L"data\\good.png"});
  for (int i = 0; i < 2000 && prefetch.HeldCount() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(prefetch.HeldCount(), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "reported before its load";

  const auto [goodResult, goodLine] = LoadView(device.device, L"data\\good.png");
  EXPECT_EQ(goodResult, S_OK);
  EXPECT_EQ(goodLine, "");
  const auto [damagedResult, damagedLine] = LoadView(device.device, L"data\\damaged.png");
  EXPECT_EQ(damagedResult, directResult);
  EXPECT_EQ(damagedLine, directLine);
  EXPECT_EQ(prefetch.HeldCount(), 0);
}

}  // namespace

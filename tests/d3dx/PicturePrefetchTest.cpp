// Pictures decoded ahead: the loaders get the same picture and the same
// failure as a decode of their own, at their own call and only there; memory
// stays under the budget and pictures never taken are freed.
#include "platform/d3dx/PicturePrefetch.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/d3dx/PictureDecode.h"
#include "tests/d3dx/ShaderFolder.h"

namespace {

void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::string*>(context);
  out->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// An odd-sized picture with a pattern in every channel, so that a picture of
// another file or a wrong mip level shows.
std::string Encode(const std::string& kind, int w, int h, int seed) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>((i * 7 + seed * 31 + i / 97) & 255);
  std::string out;
  if (kind == "png") stbi_write_png_to_func(Append, &out, w, h, 3, rgb.data(), w * 3);
  if (kind == "bmp") stbi_write_bmp_to_func(Append, &out, w, h, 3, rgb.data());
  if (kind == "tga") stbi_write_tga_to_func(Append, &out, w, h, 3, rgb.data());
  if (kind == "jpg") stbi_write_jpg_to_func(Append, &out, w, h, 3, rgb.data(), 90);
  return out;
}

void ExpectSamePicture(const dds::DdsImage& a, const dds::DdsImage& b) {
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(a.mipLevels, b.mipLevels);
  EXPECT_EQ(a.faceCount, b.faceCount);
  ASSERT_EQ(a.levels.size(), b.levels.size());
  for (std::size_t i = 0; i < a.levels.size(); ++i) EXPECT_TRUE(a.levels[i].rgba == b.levels[i].rgba) << "level " << i;
}

// Waits (a bounded time) until the prefetch holds `count` decoded pictures.
bool WaitForHeld(const d3dx::PicturePrefetch& prefetch, int count) {
  for (int i = 0; i < 2000; ++i) {
    if (prefetch.HeldCount() >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

class PicturePrefetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* kinds[] = {"png", "jpg", "bmp", "tga"};
    for (int i = 0; i < 8; ++i) {
      const std::string kind = kinds[i % 4];
      const std::string name = "p" + std::to_string(i) + "." + kind;
      folder.Write(name, Encode(kind, 61 + 10 * i, 37 + 3 * i, i));
      files.push_back(L"data\\" + std::wstring(name.begin(), name.end()));
    }
  }

  d3dxtest::ShaderFolder folder;
  std::vector<std::wstring> files;
};

TEST_F(PicturePrefetchTest, TakenPicturesEqualTheDirectDecode) {
  d3dx::PicturePrefetch prefetch(3);
  prefetch.Add(files);
  ASSERT_TRUE(WaitForHeld(prefetch, static_cast<int>(files.size())));
  // Taken in another order than queued, each exactly once from the prefetch.
  for (std::size_t k = files.size(); k-- > 0;) {
    SCOPED_TRACE(std::string(files[k].begin(), files[k].end()));
    dds::DdsImage direct, taken;
    std::string directError, takenError;
    ASSERT_TRUE(d3dx::LoadPictureFile(files[k].c_str(), direct, &directError)) << directError;
    bool decoded = false;
    ASSERT_TRUE(prefetch.Take(files[k], taken, decoded, takenError));
    EXPECT_TRUE(decoded);
    ExpectSamePicture(direct, taken);
    EXPECT_FALSE(prefetch.Take(files[k], taken, decoded, takenError)) << "taken twice";
  }
  EXPECT_EQ(prefetch.HeldCount(), 0);
  EXPECT_EQ(prefetch.HeldBytes(), 0u);
}

TEST_F(PicturePrefetchTest, TheLoaderTakesFromTheActivePrefetchOrDecodesItself) {
  std::vector<dds::DdsImage> direct(files.size());
  for (std::size_t k = 0; k < files.size(); ++k) ASSERT_TRUE(d3dx::LoadPictureFile(files[k].c_str(), direct[k], nullptr));
  {
    d3dx::PicturePrefetch prefetch(2);
    prefetch.Add({files.begin(), files.begin() + 4});  // the rest is not queued
    for (std::size_t k = 0; k < files.size(); ++k) {
      dds::DdsImage image;
      std::string error;
      ASSERT_TRUE(d3dx::LoadPictureFilePrefetched(files[k].c_str(), image, &error)) << error;
      ExpectSamePicture(direct[k], image);
    }
    EXPECT_EQ(prefetch.HeldCount(), 0);
  }
  // Without a prefetch the loader decodes as ever.
  dds::DdsImage image;
  ASSERT_TRUE(d3dx::LoadPictureFilePrefetched(files[0].c_str(), image, nullptr));
  ExpectSamePicture(direct[0], image);
}

TEST_F(PicturePrefetchTest, AFailureIsGivenOnlyToItsLoadWithTheDirectReason) {
  const std::string good = Encode("png", 40, 30, 9);
  folder.Write("damaged.png", good.substr(0, good.size() / 2));
  folder.Write("notapicture.png", "this is text, not a picture");
  const std::vector<std::wstring> failing = {L"data\\damaged.png", L"data\\missing.png", L"data\\notapicture.png",
                                             L"data\\..\\outside.png"};
  testing::internal::CaptureStderr();
  {
    d3dx::PicturePrefetch prefetch(3);
    prefetch.Add(failing);
    ASSERT_TRUE(WaitForHeld(prefetch, static_cast<int>(failing.size())));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "nothing is said before the load";
    for (const std::wstring& file : failing) {
      SCOPED_TRACE(std::string(file.begin(), file.end()));
      dds::DdsImage direct, taken;
      std::string directError, takenError = "stale";
      EXPECT_FALSE(d3dx::LoadPictureFile(file.c_str(), direct, &directError));
      EXPECT_FALSE(d3dx::LoadPictureFilePrefetched(file.c_str(), taken, &takenError));
      EXPECT_EQ(takenError, directError);
      EXPECT_TRUE(taken.levels.empty());
    }
    EXPECT_EQ(prefetch.HeldCount(), 0);
  }
}

TEST_F(PicturePrefetchTest, HeldPicturesStayUnderTheBudgetAndUntakenOnesAreFreed) {
  {
    // A budget of one byte: once a picture is held, no runner starts another
    // until it is taken (those already decoding finish theirs).
    d3dx::PicturePrefetch prefetch(2, 1);
    prefetch.Add(files);
    ASSERT_TRUE(WaitForHeld(prefetch, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_LE(prefetch.HeldCount(), 2);
    for (int k = 0; k < 2; ++k) {
      dds::DdsImage image;
      std::string error;
      ASSERT_TRUE(d3dx::LoadPictureFilePrefetched(files[k].c_str(), image, &error)) << error;
    }
    ASSERT_TRUE(WaitForHeld(prefetch, 1));  // room again: the next ones are decoded
    EXPECT_GT(prefetch.HeldBytes(), 0u);
    // Going out of scope with pictures held and queued: all is freed (the
    // leak checker of the sanitizer build holds this) and nothing is said.
  }
  d3dx::PicturePrefetch idle(0);  // no runners: every load decodes itself
  idle.Add(files);
  dds::DdsImage image;
  EXPECT_TRUE(d3dx::LoadPictureFilePrefetched(files[1].c_str(), image, nullptr));
  EXPECT_EQ(idle.HeldCount(), 0);
}

}  // namespace

// Registers the pictures family with the generator: `generate` writes every
// picture into the output folder; the option --contact-sheet FILE writes one
// review sheet of all of them instead.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "tools/assetgen/Registry.h"
#include "tools/assetgen/pictures/ContactSheet.h"
#include "tools/assetgen/pictures/Picture.h"
#include "tools/assetgen/pictures/PictureWriter.h"

namespace assetgen::pictures {
namespace {

bool Generate(const std::string& outDir) {
  auto start = std::chrono::steady_clock::now();
  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  if (ec) {
    std::fprintf(stderr, "pictures: cannot create %s: %s\n", outDir.c_str(), ec.message().c_str());
    return false;
  }
  std::atomic<int> count{0};
  bool ok = DrawAll([&](size_t, PictureFile& f) {
    ++count;
    return WritePicture(outDir, f);
  });
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (ok) std::printf("pictures: %d files in %.2f s\n", count.load(), seconds);
  return ok;
}

int Option(const std::string& option, const std::string& value, const std::string&) {
  if (option != "--contact-sheet") return 0;
  std::mutex mutex;
  std::vector<std::pair<size_t, PictureFile>> files;
  DrawAll([&](size_t recipe, PictureFile& f) {
    std::lock_guard lock(mutex);
    files.emplace_back(recipe, std::move(f));
    return true;
  });
  // Recipe order, then the order within a recipe, whatever thread finished first.
  std::stable_sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<PictureFile> ordered;
  for (auto& [recipe, f] : files) ordered.push_back(std::move(f));
  return WriteContactSheet(value, ordered) ? 1 : -1;
}

[[maybe_unused]] const bool registered = RegisterFamily({"pictures", Generate, Option});

}  // namespace
}  // namespace assetgen::pictures

// Decodes pictures ahead of their loads, on a few threads of its own, so that
// the loading thread only creates the textures. The D3DX picture loaders take
// a decoded picture from the active prefetch when it holds their file, and
// otherwise decode it themselves as before: the result is the same picture,
// and a file that fails is reported by its loader when its turn comes (the
// prefetch itself reports nothing).
//
// Memory is bounded: decoded pixels are held only until taken, and the
// workers wait while more than the budget is held. Pictures nobody takes are
// freed with the prefetch.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/d3dx/DdsReader.h"

namespace d3dx {

class PicturePrefetch {
 public:
  // Becomes the active prefetch (one at a time) until destroyed.
  explicit PicturePrefetch(int threads = 3, std::uint64_t heldBudgetBytes = 384ull << 20);
  // Waits for the pictures being decoded, frees those not taken, and stops
  // being the active prefetch.
  ~PicturePrefetch();
  PicturePrefetch(const PicturePrefetch&) = delete;
  PicturePrefetch& operator=(const PicturePrefetch&) = delete;

  // Queues files (as the loaders are given them, "data\\name") in order.
  // Files already queued or already loaded are skipped. Any thread.
  void Add(const std::vector<std::wstring>& files);

  // The decoded result for `file` if it was queued and not taken before:
  // waits while it is being decoded. False when the caller should decode it
  // itself (not queued, taken before, or not started yet: then it is taken
  // off the queue).
  bool Take(const std::wstring& file, dds::DdsImage& image, bool& decoded, std::string& error);

  // Decoded pictures held now, and their bytes (for tests).
  int HeldCount() const;
  std::uint64_t HeldBytes() const;

 private:
  enum class State { Queued, Decoding, Done, Taken };
  struct Entry {
    std::wstring file;
    State state = State::Queued;
    bool decoded = false;
    std::string error;
    dds::DdsImage image;
    std::uint64_t bytes = 0;
  };

  void Serve();
  Entry* Find(const std::wstring& file);

  const std::uint64_t budget_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::size_t nextQueued_ = 0;  // no queued entry before this one
  std::uint64_t heldBytes_ = 0;
  int held_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// The prefetch's picture if the active one has it, otherwise a decode of the
// file here (LoadPictureFile): the same picture and error either way.
bool LoadPictureFilePrefetched(const wchar_t* file, dds::DdsImage& out, std::string* error);

}  // namespace d3dx

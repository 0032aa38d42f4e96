/*
 * Runs LoadPictureFile on worker threads and hands each result to the loader that asks for that
 * file. An entry goes from Queued to Decoding to Done to Taken, or straight from Queued to Taken
 * when the loader arrives before a worker. One mutex guards the entries and counters, and one
 * condition variable serves both idle workers and loaders waiting for a decode. g_active lets
 * LoadPictureFilePrefetched find the current prefetch without being given it.
 */
#include "platform/d3dx/PicturePrefetch.h"

#include <atomic>
#include <system_error>
#include <utility>

#include "platform/d3dx/PictureDecode.h"

namespace d3dx {

namespace {

std::atomic<PicturePrefetch*> g_active{nullptr};

std::uint64_t PixelBytes(const dds::DdsImage& image) {
  std::uint64_t bytes = 0;
  for (const dds::DdsLevel& level : image.levels) bytes += level.rgba.size();
  return bytes;
}

}  // namespace

PicturePrefetch::PicturePrefetch(int threads, std::uint64_t heldBudgetBytes) : budget_(heldBudgetBytes) {
  PicturePrefetch* none = nullptr;
  // Succeeds only if no prefetch is active; a second one made meanwhile does not replace the
  // first. The destructor likewise clears the pointer only if it is its own.
  g_active.compare_exchange_strong(none, this);
  for (int i = 0; i < threads; ++i) {
    try {
      threads_.emplace_back([this] { Serve(); });
    } catch (const std::system_error&) {
      break;  // fewer threads; with none every loader decodes its own picture
    }
  }
}

PicturePrefetch::~PicturePrefetch() {
  PicturePrefetch* self = this;
  g_active.compare_exchange_strong(self, nullptr);
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex so that a worker between testing the condition and going to sleep cannot
    // miss it. Workers test it first, so queued files are abandoned and only decodes under way are
    // waited for.
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

// The caller must hold mutex_. Names are compared exactly, including case. The pointer stays valid
// after unlocking because entries are never erased and growing the vector moves only the
// unique_ptrs.
PicturePrefetch::Entry* PicturePrefetch::Find(const std::wstring& file) {
  for (const auto& entry : entries_)
    if (entry->file == file) return entry.get();
  return nullptr;
}

void PicturePrefetch::Add(const std::vector<std::wstring>& files) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (const std::wstring& file : files) {
      if (file.empty() || Find(file) != nullptr) continue;
      auto entry = std::make_unique<Entry>();
      entry->file = file;
      entries_.push_back(std::move(entry));
    }
  }
  changed_.notify_all();
}

void PicturePrefetch::Serve() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    Entry* next = nullptr;
    changed_.wait(lock, [&] {
      if (stopping_) return true;
      // Tested before a decode starts, when its size is unknown, so pictures already in progress
      // can carry the total past the budget.
      if (heldBytes_ >= budget_) return false;
      while (nextQueued_ < entries_.size() && entries_[nextQueued_]->state != State::Queued) ++nextQueued_;
      if (nextQueued_ == entries_.size()) return false;
      next = entries_[nextQueued_].get();
      return true;
    });
    if (stopping_) return;
    // Marked before unlocking so that other workers pass over it and Take knows to wait.
    next->state = State::Decoding;
    lock.unlock();
    dds::DdsImage image;
    std::string error;
    const bool decoded = LoadPictureFile(next->file.c_str(), image, &error);
    lock.lock();
    next->decoded = decoded;
    next->error = std::move(error);
    // Measured before the move below empties image.
    next->bytes = PixelBytes(image);
    next->image = std::move(image);
    next->state = State::Done;
    heldBytes_ += next->bytes;
    ++held_;
    // Wakes everyone, because a single wake-up could go to an idle worker instead of the loader
    // waiting for this file.
    changed_.notify_all();
  }
}

bool PicturePrefetch::Take(const std::wstring& file, dds::DdsImage& image, bool& decoded, std::string& error) {
  std::unique_lock<std::mutex> lock(mutex_);
  Entry* entry = Find(file);
  if (entry == nullptr) {
    // Loaded directly; a later Add must not decode it again.
    auto marker = std::make_unique<Entry>();
    marker->file = file;
    marker->state = State::Taken;
    entries_.push_back(std::move(marker));
    return false;
  }
  // A queued file is not waited for: the caller decodes it at once, and the workers skip it
  // because it is no longer Queued.
  if (entry->state == State::Queued || entry->state == State::Taken) {
    entry->state = State::Taken;
    return false;
  }
  changed_.wait(lock, [entry] { return entry->state == State::Done; });
  image = std::move(entry->image);
  entry->image = dds::DdsImage{};
  decoded = entry->decoded;
  error = std::move(entry->error);
  entry->state = State::Taken;
  // Subtracts the same figure Serve added, so the total returns to zero once the held pictures are
  // taken.
  heldBytes_ -= entry->bytes;
  --held_;
  lock.unlock();
  changed_.notify_all();  // room under the budget again
  return true;
}

// Failed decodes count too until their loader takes them, since Serve raises held_ either way.
int PicturePrefetch::HeldCount() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return held_;
}

std::uint64_t PicturePrefetch::HeldBytes() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return heldBytes_;
}

bool LoadPictureFilePrefetched(const wchar_t* file, dds::DdsImage& out, std::string* error) {
  PicturePrefetch* prefetch = g_active.load();
  // A null name cannot become the std::wstring that Take needs, so it goes to LoadPictureFile.
  if (prefetch != nullptr && file != nullptr) {
    bool decoded = false;
    std::string reason;
    if (prefetch->Take(file, out, decoded, reason)) {
      if (!decoded && error != nullptr) *error = std::move(reason);
      // A prefetched failure is final: the stored reason is passed on and the file is not decoded
      // again.
      return decoded;
    }
  }
  return LoadPictureFile(file, out, error);
}

}  // namespace d3dx

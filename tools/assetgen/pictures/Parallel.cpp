/*
 * Workers and the calling thread claim row numbers from one shared atomic counter until none are
 * left.
 */
#include "tools/assetgen/pictures/Parallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace assetgen::pictures {

void ParallelRows(int rows, const std::function<void(int row)>& body) {
  int threads = int(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
  std::atomic<int> next{0};
  auto work = [&] {
    for (int r = next++; r < rows; r = next++) body(r);
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  // The workers use this call's locals by reference, so they must finish before it returns.
  for (auto& t : pool) t.join();
}

}  // namespace assetgen::pictures

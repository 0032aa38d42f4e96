/*
 * Runs a list of shader compiles on several threads and keeps each outcome until it is taken. The
 * constructor returns only when all jobs are done, so Take and the destructor need no locking.
 */
#include "gfx/ShaderCompileBatch.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

#include "gfx/ShaderCompile.h"

ShaderCompileBatch::ShaderCompileBatch(std::vector<ShaderCompileJob> jobs) {
  // Sized in full before a thread starts, so the references the workers hold stay valid.
  results_.resize(jobs.size());
  for (std::size_t i = 0; i < jobs.size(); ++i) results_[i].job = jobs[i];

  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // The atomic counter gives each index to one thread, so no two write the same Result.
    for (std::size_t i; (i = next++) < results_.size();) {
      Result& r = results_[i];
      r.hr = D3DX11CompileFromFileW(r.job.fileName, r.job.defines, nullptr, r.job.entryPoint, r.job.profile,
                                    D3D10_SHADER_ENABLE_STRICTNESS, 0, nullptr, &r.code, &r.errors, nullptr);
    }
  };
  // This thread compiles too; helpers only where compiles can overlap.
  const std::size_t helpers =
      std::min<std::size_t>(results_.size(), static_cast<std::size_t>(platform::ShaderCompilesAtOnce())) - 1;
  // With 12 jobs and a limit of 4, three helpers are started and this thread is the fourth worker.
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < helpers; ++i) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer threads only cost time
    }
  }
  work();
  // The workers refer to locals of this constructor, so they must end before it returns.
  for (std::thread& t : threads) t.join();
}

ShaderCompileBatch::~ShaderCompileBatch() {
  for (Result& r : results_) {
    if (r.code != nullptr) r.code->Release();
    if (r.errors != nullptr) r.errors->Release();
  }
}

// An index out of range throws from at(). Messages are shown here and not in the workers, so they
// appear in the order of the calls.
bool ShaderCompileBatch::Take(HWND ownerWindow, int index, ID3D10Blob** code) {
  Result& r = results_.at(static_cast<std::size_t>(index));
  *code = nullptr;
  if (FAILED(r.hr)) {
    if (r.code != nullptr) r.code->Release();
    r.code = nullptr;
    // The report releases the messages.
    ReportShaderCompileFailure(ownerWindow, r.job.fileName, r.errors);
    r.errors = nullptr;
    return false;
  }
  if (r.errors != nullptr) r.errors->Release();  // warnings only
  r.errors = nullptr;
  *code = r.code;
  // Ownership has passed to the caller; clearing the pointer keeps the destructor from releasing
  // the code again.
  r.code = nullptr;
  return *code != nullptr;
}

// The compile server: whatever becomes of a compile (a crash, memory running
// out) comes back as a report naming the file, and the next compile gets a
// fresh server. The compile functions here stand in for a compiler that
// breaks on its input.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "platform/d3dx/IsolatedCompile.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

d3dx::CompileRequest Request(const char* text) {
  d3dx::CompileRequest request;
  request.text = text;
  request.fileName = "data\\test.hlsl";
  request.entryPoint = "Main";
  return request;
}

// Echoes the text back as code, or breaks as the text says.
d3dx::CompileOutcome Behave(const d3dx::CompileRequest& request) {
  if (request.text == "crash") std::raise(SIGSEGV);
  if (request.text == "abort") std::abort();
  if (request.text == "grow") {
    // Far past the server's address-space limit, a piece at a time.
    std::vector<std::vector<char>> pieces;
    for (;;) pieces.emplace_back(std::size_t{64} << 20, 'x');
  }
  d3dx::CompileOutcome outcome;
  outcome.hr = S_OK;
  if (request.text == "limits") {
    // The server's CPU limits as it compiles.
    rlimit cpu{};
    getrlimit(RLIMIT_CPU, &cpu);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&cpu);
    outcome.code.assign(bytes, bytes + sizeof cpu);
    return outcome;
  }
  outcome.code.assign(request.text.begin(), request.text.end());
  return outcome;
}

// "<folder>/<name>": leaves a mark named <name> in <folder>, then succeeds
// only once kTogether marks are there, within seconds. Compiles that queue
// behind one server never meet.
constexpr int kTogether = 3;
d3dx::CompileOutcome Meet(const d3dx::CompileRequest& request) {
  namespace fs = std::filesystem;
  const fs::path mark(request.text);
  std::ofstream(mark) << "here";
  d3dx::CompileOutcome outcome;
  for (int i = 0; i < 1000; ++i) {
    int marks = 0;
    for (const auto& e : fs::directory_iterator(mark.parent_path())) marks += e.is_regular_file();
    if (marks >= kTogether) {
      outcome.hr = S_OK;
      outcome.code.assign(request.text.begin(), request.text.end());
      return outcome;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  outcome.errors = "alone";
  return outcome;
}

TEST(IsolatedCompile, AnOutcomeComesBackWhole) {
  const d3dx::CompileOutcome outcome = d3dx::CompileIsolated(Request("float4 x;"), Behave);
  EXPECT_EQ(outcome.hr, S_OK);
  EXPECT_EQ(std::string(outcome.code.begin(), outcome.code.end()), "float4 x;");
}

TEST(IsolatedCompile, CompilesFromSeveralThreadsRunAtOnce) {
  // Forking beside other threads can leave the sanitizer's locks held in the server.
  if (kSanitized) GTEST_SKIP() << "servers forked beside threads under the address sanitizer";
  static_assert(kTogether <= int(d3dx::kMaxCompileServers));
  if (std::thread::hardware_concurrency() < unsigned(kTogether)) GTEST_SKIP() << "fewer cores than servers";
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tessary-servers-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::vector<d3dx::CompileOutcome> outcomes(kTogether);
  std::vector<std::string> texts(kTogether);
  std::vector<std::thread> threads;
  for (int i = 0; i < kTogether; ++i) {
    texts[i] = (folder / ("compile" + std::to_string(i))).string();
    threads.emplace_back([&, i] { outcomes[i] = d3dx::CompileIsolated(Request(texts[i].c_str()), Meet); });
  }
  for (std::thread& t : threads) t.join();
  std::filesystem::remove_all(folder);
  for (int i = 0; i < kTogether; ++i) {
    EXPECT_EQ(outcomes[i].hr, S_OK) << outcomes[i].errors;
    EXPECT_EQ(std::string(outcomes[i].code.begin(), outcomes[i].code.end()), texts[i]);
  }
}

TEST(IsolatedCompile, AServerOutlivesTheThreadThatStartedIt) {
  // A batch of compiles runs on threads that end with the batch; the servers
  // they started serve the next batch.
  if (kSanitized) GTEST_SKIP() << "servers forked beside threads under the address sanitizer";
  for (int round = 0; round < 2; ++round) {
    d3dx::CompileOutcome outcome;
    std::thread([&] { outcome = d3dx::CompileIsolated(Request("from a thread"), Behave); }).join();
    EXPECT_EQ(outcome.hr, S_OK) << round << ": " << outcome.errors;
    outcome = d3dx::CompileIsolated(Request("after it ended"), Behave);
    EXPECT_EQ(outcome.hr, S_OK) << round << ": " << outcome.errors;
    EXPECT_EQ(std::string(outcome.code.begin(), outcome.code.end()), "after it ended");
  }
}

TEST(IsolatedCompile, ACompilerThatDiesBecomesAReportAndTheNextCompileWorks) {
  const struct Case {
    const char* text;
    const char* errors;
  } cases[] = {
      {"crash", "data\\test.hlsl: error: compiler crashed (Segmentation fault)"},
      {"abort", "data\\test.hlsl: error: compiler crashed (Aborted)"},
  };
  for (const Case& c : cases) {
    const d3dx::CompileOutcome outcome = d3dx::CompileIsolated(Request(c.text), Behave);
    EXPECT_TRUE(FAILED(outcome.hr)) << c.text;
    EXPECT_EQ(outcome.errors, c.errors) << c.text;
    EXPECT_EQ(d3dx::CompileIsolated(Request("after"), Behave).hr, S_OK) << c.text;
  }
}

TEST(IsolatedCompile, EachCompileHasItsTimeAndTheHardLimitStays) {
  // Raising a hard limit takes a privilege: were it set for the first
  // compile, the server would die once its compiles together had used it.
  rlimit own{};
  ASSERT_EQ(getrlimit(RLIMIT_CPU, &own), 0);
  for (int i = 0; i < 2; ++i) {
    const d3dx::CompileOutcome outcome = d3dx::CompileIsolated(Request("limits"), Behave);
    ASSERT_EQ(outcome.code.size(), sizeof(rlimit));
    rlimit server{};
    std::memcpy(&server, outcome.code.data(), sizeof server);
    EXPECT_EQ(server.rlim_max, own.rlim_max);
    if (own.rlim_max == RLIM_INFINITY || own.rlim_max > rlim_t{d3dx::kCompilerCpuSeconds} + 1) {
      EXPECT_GE(server.rlim_cur, rlim_t{d3dx::kCompilerCpuSeconds});
      EXPECT_LE(server.rlim_cur, rlim_t{d3dx::kCompilerCpuSeconds} + 60);  // what the server has used, plus the bound
    }
  }
}

TEST(IsolatedCompile, ACompilerThatRunsOutOfMemorySaysSo) {
  // The sanitizer's shadow memory rules out an address-space limit there.
  if (kSanitized) GTEST_SKIP() << "no address-space limit under the address sanitizer";
  const d3dx::CompileOutcome outcome = d3dx::CompileIsolated(Request("grow"), Behave);
  EXPECT_TRUE(FAILED(outcome.hr));
  EXPECT_EQ(outcome.errors, "data\\test.hlsl: error: compiler ran out of memory");
  EXPECT_EQ(d3dx::CompileIsolated(Request("after"), Behave).hr, S_OK);
}

}  // namespace

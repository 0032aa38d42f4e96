// The compile server: whatever becomes of a compile (a crash, memory running
// out) comes back as a report naming the file, and the next compile gets a
// fresh server. The compile functions here stand in for a compiler that
// breaks on its input.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <new>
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
  outcome.code.assign(request.text.begin(), request.text.end());
  return outcome;
}

TEST(IsolatedCompile, AnOutcomeComesBackWhole) {
  const d3dx::CompileOutcome outcome = d3dx::CompileIsolated(Request("float4 x;"), Behave);
  EXPECT_EQ(outcome.hr, S_OK);
  EXPECT_EQ(std::string(outcome.code.begin(), outcome.code.end()), "float4 x;");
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

TEST(IsolatedCompile, ACompilerThatRunsOutOfMemorySaysSo) {
  // The sanitizer's shadow memory rules out an address-space limit there.
  if (kSanitized) GTEST_SKIP() << "no address-space limit under the address sanitizer";
  const d3dx::CompileOutcome outcome = d3dx::CompileIsolated(Request("grow"), Behave);
  EXPECT_TRUE(FAILED(outcome.hr));
  EXPECT_EQ(outcome.errors, "data\\test.hlsl: error: compiler ran out of memory");
  EXPECT_EQ(d3dx::CompileIsolated(Request("after"), Behave).hr, S_OK);
}

}  // namespace

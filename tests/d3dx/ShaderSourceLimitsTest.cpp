// The limits a shader source meets before the compiler sees it: each hostile
// shape is refused with its reason, and real shaders (with and without
// macros) pass.
#include <gtest/gtest.h>

#include <string>

#include "platform/d3dx/ShaderSourceLimits.h"

namespace {

// Builds shader texts that break one limit at a time and checks that the source checker refuses
// them with the exact reason, then that ordinary texts pass. Small helpers repeat fragments, wrap
// a body in a pixel shader and generate macro chains, so sizes are chosen just by a count. Two
// entry points are tested: one takes raw source and also reports whether it has macros, the other
// takes text already preprocessed.
std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Declares `x` ahead of the body so bodies can use it. Macro definitions are put in front and must
// end with a newline of their own.
std::string Shader(const std::string& body) {
  return "float4 Main(float4 p : SV_POSITION) : SV_TARGET { float x = 1; " + body + " }\n";
}

// Each level names the one below twice, so `An` expands to 2^n copies of x: 1024 for 10 levels,
// about 10^12 for 40. Nesting stays far below 256, leaving output size as the limit that is hit.
std::string Doubling(int levels) {
  std::string text = "#define A0 x\n";
  for (int i = 1; i <= levels; ++i)
    text += "#define A" + std::to_string(i) + " A" + std::to_string(i - 1) + " A" + std::to_string(i - 1) + "\n";
  return text + Shader("return A" + std::to_string(levels) + ";");
}

TEST(ShaderSourceLimits, RefusesEachHostileShapeWithItsReason) {
  const struct Case {
    const char* what;
    std::string source;
    const char* reason;
  } cases[] = {
      {"parentheses", Shader("return " + Repeat("(", 300) + "x" + Repeat(")", 300) + ";"), "nesting deeper than 256"},
      {"braces", Shader(Repeat("{", 300) + Repeat("}", 300) + " return x;"), "nesting deeper than 256"},
      {"object-like macros doubling", Doubling(40), "preprocessor output over 16 MiB"},
      {"function-like macro calls nested", "#define F(x) x+x\n" + Shader("return " + Repeat("F(", 30) + "x" + Repeat(")", 30) + ";"),
       "preprocessor output over 16 MiB"},
      {"function-like macros doubling", "#define F0(x) x+x\n" + [] {
         std::string defs;
         // Each macro applies the previous one twice, so growth squares per level: F0 gives 2
         // copies, F1 4, F2 16, and F5 already 2^32.
         for (int i = 1; i < 40; ++i)
           defs += "#define F" + std::to_string(i) + "(x) F" + std::to_string(i - 1) + "(F" + std::to_string(i - 1) + "(x))\n";
         return defs;
       }() + Shader("return F39(x);"), "preprocessor output over 16 MiB"},
      {"a chain of macros", [] {
         std::string defs = "#define M0 x\n";
         // Each macro expands to a single name, so the output stays tiny and only the depth of the
         // chain can be refused.
         for (int i = 1; i < 400; ++i) defs += "#define M" + std::to_string(i) + " M" + std::to_string(i - 1) + "\n";
         return defs + Shader("return M399;");
       }(), "macros nested deeper than 256"},
      {"huge array", "static float big[1000000000];\n" + Shader("return big[3];"), "array of 1000000000 elements, more than 65536"},
      {"huge array in hex", Shader("float big[0x7fffffff]; return big[3];"), "array of 0x7fffffff elements, more than 65536"},
      {"huge array by a shift", "static float big[1 << 30];\n" + Shader("return big[3];"),
       "array of 1<<30 elements, more than 65536"},
      {"huge array by a product", Shader("float big[(65536 * 65536)]; return big[3];"),
       "array of (65536*65536) elements, more than 65536"},
      {"long expression", Shader("return " + Repeat("x+", 20000) + "x;"), "expression longer than 16384 terms"},
  };
  for (const Case& c : cases) {
    bool hasMacros = false;
    std::string reason;
    EXPECT_FALSE(d3dx::CheckShaderSource(c.source, hasMacros, reason)) << c.what;
    // Reasons are compared whole. Array sizes appear as written but without spaces, so `1 << 30`
    // is reported as 1<<30.
    EXPECT_EQ(reason, c.reason) << c.what;
  }
}

TEST(ShaderSourceLimits, PassesWhatRealShadersDo) {
  const struct Case {
    const char* what;
    std::string source;
    bool macros;
  } cases[] = {
      {"plain", Shader("float4 c[8]; float4 d[2 * 4 + 1]; return d[c[0].x] + " + Repeat("(", 40) + "x" + Repeat(")", 40) + ";"), false},
      {"nesting in comments", "// " + Repeat("(", 1000) + "\n/* " + Repeat("{", 1000) + " */\n" + Shader("return x;"), false},
      {"macros that grow a little", Doubling(10), true},
      {"a self-referring macro", "#define x (x + 1)\n" + Shader("return x;"), true},
      {"a function-like macro with several arguments", "#define MAD(a, b, c) ((a) * (b) + (c))\n" +
                                                          Shader("return MAD(x, MAD(x, x, 1), 2);"),
       true},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected answer, so the check passes only if the function
    // writes it.
    bool hasMacros = !c.macros;
    std::string reason;
    EXPECT_TRUE(d3dx::CheckShaderSource(c.source, hasMacros, reason)) << c.what << ": " << reason;
    EXPECT_EQ(hasMacros, c.macros) << c.what;
  }
}

TEST(ShaderSourceLimits, ThePreprocessedTextIsCheckedForWhatMacrosHide) {
  std::string reason;
  EXPECT_FALSE(d3dx::CheckPreprocessedShader(Shader("return " + Repeat("(", 300) + "x" + Repeat(")", 300) + ";"), reason));
  EXPECT_EQ(reason, "nesting deeper than 256");
  EXPECT_TRUE(d3dx::CheckPreprocessedShader(Shader("return x;"), reason));
}

}  // namespace

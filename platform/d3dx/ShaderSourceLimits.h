// A shader source is outside input, and the HLSL front end underneath is not
// built for hostile text: deep nesting recurses until the stack is gone, a
// macro that doubles at each level expands without end, a huge array makes
// the optimiser allocate per element. These checks run before the compiler
// sees the text and refuse such a source with its reason in words. They are
// one pass over the text (plus, for a source with macros, one bounded
// estimate of what the preprocessor would make of it), so a real shader
// costs next to nothing.
#pragma once

#include <cstddef>
#include <string>

namespace d3dx {

// Parentheses, brackets and braces inside one another.
constexpr int kMaxShaderNesting = 256;
// What the preprocessor may make of a source, in bytes.
constexpr std::size_t kMaxPreprocessedBytes = std::size_t{16} << 20;
// Elements of one array dimension given as a number.
constexpr unsigned long long kMaxShaderArrayElements = 65536;
// Terms of one expression without a bracket or a statement end between them:
// the front end's tree is as deep as the chain is long.
constexpr std::size_t kMaxExpressionTokens = 16384;

// True when the source may go to the compiler. Else false with `reason`
// ("nesting deeper than 256", "preprocessor output over 16 MiB", ...).
// `hasMacros` tells whether the text defines any macro, in which case the
// caller checks the preprocessed text again with CheckPreprocessedShader.
bool CheckShaderSource(const std::string& source, bool& hasMacros, std::string& reason);

// The checks that a macro could defeat in the source text, on the
// preprocessor's output: nesting, array sizes and expression length.
bool CheckPreprocessedShader(const std::string& text, std::string& reason);

}  // namespace d3dx

/*
 * Refuses shader text that would cost a compiler too much, without compiling or preprocessing it.
 * The text loses its comments, is split into lines of tokens, and passes through StructureCheck,
 * which limits nesting, expression length and numeric array sizes. Source that defines macros then
 * goes through ExpansionEstimate, which works out how large the preprocessor's output would be.
 * Tokens are string_views into the cleaned text from start to finish, so that string has to
 * outlive the lines, macros and cached forms built on it.
 */
#include "platform/d3dx/ShaderSourceLimits.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "platform/crt/RegularFile.h"

namespace d3dx {
namespace {

// The text without comments and line continuations; newlines stay, so that
// directives still start lines.
std::string WithoutComments(const std::string& source) {
  std::string out;
  out.reserve(source.size());
  const std::size_t n = source.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = source[i];
    // A continued line is joined by writing nothing, so a name split across the break becomes one
    // token again. A CR LF pair is skipped as one line end.
    if (c == '\\' && i + 1 < n && (source[i + 1] == '\n' || source[i + 1] == '\r')) {
      ++i;
      if (source[i] == '\r' && i + 1 < n && source[i + 1] == '\n') ++i;
      continue;
    }
    if (c == '/' && i + 1 < n && source[i + 1] == '/') {
      while (i < n && source[i] != '\n') ++i;
      if (i < n) out += '\n';
      continue;
    }
    if (c == '/' && i + 1 < n && source[i + 1] == '*') {
      out += ' ';
      for (i += 2; i < n && !(source[i] == '*' && i + 1 < n && source[i + 1] == '/'); ++i)
        if (source[i] == '\n') out += '\n';
      // Steps from the '*' to the '/', and the outer loop steps past that. For an unclosed comment
      // i is already at n, and the loop simply ends.
      ++i;
      continue;
    }
    out += c;
  }
  return out;
}

// The cast matters because the <cctype> functions are undefined for negative values, which a plain
// char can hold for non-ASCII bytes.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

struct Line {
  bool directive = false;
  std::vector<std::string_view> tokens;
};

// Identifiers, numbers, strings and single punctuation characters.
std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (std::isspace(static_cast<unsigned char>(c)) != 0) {
      ++i;
      continue;
    }
    // A character that matches none of the cases below remains a token of its own, which is why
    // "<<" arrives as two.
    std::size_t end = i + 1;
    if (IsIdentStart(c)) {
      while (end < line.size() && IsIdentChar(line[end])) ++end;
    } else if (std::isdigit(static_cast<unsigned char>(c)) != 0 || (c == '.' && end < line.size() && std::isdigit(static_cast<unsigned char>(line[end])) != 0)) {
      while (end < line.size() && (IsIdentChar(line[end]) || line[end] == '.')) ++end;
    } else if (c == '"') {
      while (end < line.size() && line[end] != '"') ++end;
      // Includes the closing quote; for a string left open, min keeps the end inside the line.
      end = std::min(end + 1, line.size());
    } else if (c == '.' && line.substr(i, 3) == "...") {
      end = i + 3;
    }
    tokens.push_back(line.substr(i, end - i));
    i = end;
  }
  return tokens;
}

std::vector<Line> Lines(const std::string& text) {
  std::vector<Line> lines;
  std::size_t start = 0;
  // The <= lets a last line without a newline be read. After a final newline it gives one empty
  // line, which is dropped like any other blank line.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    Line line;
    line.tokens = Tokens(std::string_view(text).substr(start, end - start));
    line.directive = !line.tokens.empty() && line.tokens.front() == "#";
    if (!line.tokens.empty()) lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// The value of an array dimension written with numbers only ("1 << 30",
// "65536 * 65536"), saturating; false when it holds anything else.
class DimensionValue {
 public:
  explicit DimensionValue(const std::vector<std::string_view>& tokens) : tokens_(tokens) {}
  // Tokens left over count as failure, so "4 x" has no value even though its start reads as a
  // number.
  bool Evaluate(double& value) {
    value = Sum();
    return ok_ && next_ == tokens_.size();
  }

 private:
  // Keeps results finite, since they only need to compare as larger than the array limit.
  static constexpr double kSaturation = 1e30;
  bool Is(std::string_view t) const { return next_ < tokens_.size() && tokens_[next_] == t; }
  double Sum() {
    double v = Product();
    while (ok_ && (Is("+") || Is("-"))) v = tokens_[next_++] == "+" ? v + Product() : v - Product();
    return std::min(v, kSaturation);
  }
  double Product() {
    double v = Shift();
    while (ok_ && (Is("*") || Is("/"))) {
      const bool times = tokens_[next_++] == "*";
      const double r = Shift();
      // A zero divisor leaves the value as it was, so no infinity arises from the division.
      v = times ? v * r : (r != 0 ? v / r : v);
    }
    return std::min(v, kSaturation);
  }
  double Shift() {
    // "<<" is two tokens here.
    double v = Primary();
    while (ok_ && next_ + 1 < tokens_.size() && tokens_[next_] == "<" && tokens_[next_ + 1] == "<") {
      next_ += 2;
      // The cap of 128 on the exponent keeps pow finite. For "1 << 30" this gives 1 * 2^30 =
      // 1073741824.
      v *= std::pow(2.0, std::min(Primary(), 128.0));
    }
    return std::min(v, kSaturation);
  }
  double Primary() {
    // The comma expression clears ok_ and returns 0; the loops above then stop and Evaluate
    // reports false.
    if (next_ >= tokens_.size()) return ok_ = false, 0;
    const std::string_view t = tokens_[next_++];
    if (t == "(") {
      const double v = Sum();
      if (!Is(")")) return ok_ = false, 0;
      ++next_;
      return v;
    }
    if (std::isdigit(static_cast<unsigned char>(t[0])) == 0) return ok_ = false, 0;
    // Base 0 accepts the C prefixes, so "0x10" is 16 and "010" is 8. Reading stops at a suffix:
    // "4u" is 4. Numbers too large for 64 bits come back as the largest value.
    return static_cast<double>(std::strtoull(std::string(t).c_str(), nullptr, 0));
  }

  const std::vector<std::string_view>& tokens_;
  std::size_t next_ = 0;
  bool ok_ = true;
};

// Nesting, array sizes and expression chains over the text's tokens.
class StructureCheck {
 public:
  bool Take(std::string_view token, std::string& reason) {
    // Longer tokens, such as strings, become '\0' and so cannot be mistaken for a bracket inside
    // them.
    const char c = token.size() == 1 ? token[0] : '\0';
    if (c == '(' || c == '[' || c == '{') {
      // One counter serves all three bracket kinds. Closers without an opener are ignored, so the
      // depth cannot go negative.
      if (++depth_ > kMaxShaderNesting) {
        reason = "nesting deeper than " + std::to_string(kMaxShaderNesting);
        return false;
      }
    } else if ((c == ')' || c == ']' || c == '}') && depth_ > 0) {
      --depth_;
    }
    // The chain counts tokens, operators and parentheses included, since the last of these four
    // separators. Line ends do not reset it.
    if (c == ';' || c == '{' || c == '}' || c == ',') {
      chain_ = 0;
    } else if (++chain_ > kMaxExpressionTokens) {
      reason = "expression longer than " + std::to_string(kMaxExpressionTokens) + " terms";
      return false;
    }
    // "[ numbers ]": one array dimension (or index) given in numbers.
    if (c == '[') {
      // An inner '[' starts the collection afresh, so for "a[b[2]]" it is the inner "2" that gets
      // evaluated.
      inBracket_ = true;
      bracket_.clear();
    } else if (c == ']' && inBracket_) {
      inBracket_ = false;
      double count = 0;
      // A dimension holding a name has no value here and passes; it can be judged once macros have
      // replaced the name with numbers.
      if (!bracket_.empty() && DimensionValue(bracket_).Evaluate(count) &&
          count > static_cast<double>(kMaxShaderArrayElements)) {
        std::string written;
        for (std::string_view t : bracket_) written += t;
        reason = "array of " + written + " elements, more than " + std::to_string(kMaxShaderArrayElements);
        return false;
      }
    } else if (inBracket_ && bracket_.size() < 64) {
      bracket_.push_back(token);
    } else {
      inBracket_ = false;
    }
    return true;
  }

 private:
  int depth_ = 0;
  std::size_t chain_ = 0;
  bool inBracket_ = false;
  std::vector<std::string_view> bracket_;
};

bool CheckStructure(const std::vector<Line>& lines, std::string& reason) {
  // A single checker runs over the whole text, so nesting is followed across lines. Directive
  // lines are included, which puts macro bodies under the same limits.
  StructureCheck check;
  for (const Line& line : lines)
    for (std::string_view token : line.tokens)
      if (!check.Take(token, reason)) return false;
  return true;
}

// An upper bound of what the preprocessor makes of the text, without making
// it: each macro's expansion is a linear form, a constant size plus so many
// copies of each argument, so a macro that doubles at each of 30 levels
// shows its 2^30 at once. Sizes saturate far above the bound.
class ExpansionEstimate {
 public:
  bool Define(const std::vector<std::string_view>& directive, std::string& reason);
  void Undefine(std::string_view name) {
    macros_.erase(name);
    // Every cached form goes, not just the one for this name, because other macros' forms may have
    // been computed through it.
    forms_.clear();
  }
  // Adds the expansion of a run of text lines; false once over the bound.
  bool AddText(const std::vector<std::string_view>& tokens, std::string& reason);

 private:
  struct Macro {
    bool functionLike = false;
    std::vector<std::string_view> params;
    std::vector<std::string_view> body;
  };
  // For "#define D(x) x x" the constant is 0 and perArgument is {2}. "#define E(x) D(D(x))" then
  // gets {4}: D copies its argument twice, and that argument already holds two copies of x. E(ab)
  // costs 4 * 3 = 12, as a token counts its length plus one for a separator.
  struct Form {
    double constant = 0;
    std::vector<double> perArgument;
  };

  static constexpr double kSaturation = 1e18;
  using Tokens = std::vector<std::string_view>;

  Form Evaluate(const Tokens& tokens, std::size_t begin, std::size_t end, const Macro* owner, int depth);
  const Form& FormOf(std::string_view name, const Macro& macro, int depth);
  static void Add(double& into, double value) { into = std::min(into + value, kSaturation); }
  // The argument ranges of a call whose '(' is at `open`; returns the index
  // after the closing ')', or `open` when the call is not closed.
  static std::size_t Arguments(const Tokens& tokens, std::size_t open, std::size_t end,
                               std::vector<std::pair<std::size_t, std::size_t>>& ranges);

  std::map<std::string_view, Macro, std::less<>> macros_;
  std::map<std::string_view, Form, std::less<>> forms_;
  // Macros whose bodies are being evaluated. A name found here counts as plain text, as the
  // preprocessor does not expand a macro inside itself, and this ends the recursion.
  std::set<std::string_view, std::less<>> active_;
  // Runs over the whole source and is not reset between stretches of text.
  double total_ = 0;
  bool tooDeep_ = false;
};

bool ExpansionEstimate::Define(const Tokens& directive, std::string& reason) {
  // "# define NAME body" or "# define NAME ( params ) body".
  if (directive.size() < 3 || !IsIdentStart(directive[2][0])) return true;
  Macro macro;
  std::size_t i = 3;
  const std::string_view name = directive[2];
  // A '(' right after the name makes a function-like macro; the tokenizer
  // drops spaces, so "A (x)" is taken as one too, which only over-estimates.
  if (i < directive.size() && directive[i] == "(") {
    macro.functionLike = true;
    // "..." is stored as __VA_ARGS__, the name the body uses for it, so that Evaluate finds it
    // like any other parameter.
    for (++i; i < directive.size() && directive[i] != ")"; ++i)
      if (directive[i] != ",") macro.params.push_back(directive[i] == "..." ? "__VA_ARGS__" : directive[i]);
    if (i == directive.size()) {
      reason = "macro " + std::string(name) + " has no closing parenthesis";
      return false;
    }
    ++i;
  }
  macro.body.assign(directive.begin() + static_cast<std::ptrdiff_t>(i), directive.end());
  macros_[name] = std::move(macro);
  // A cached form may have counted this name as plain text or used its earlier body.
  forms_.clear();
  return true;
}

std::size_t ExpansionEstimate::Arguments(const Tokens& tokens, std::size_t open, std::size_t end,
                                         std::vector<std::pair<std::size_t, std::size_t>>& ranges) {
  ranges.clear();
  int depth = 0;
  std::size_t start = open + 1;
  // Only round brackets shield a comma, as in the C preprocessor. For "F(a, G(b, c))" the ranges
  // are "a" and "G(b, c)". Ranges are half-open token indexes, and an empty pair of brackets gives
  // one empty range.
  for (std::size_t i = open + 1; i < end; ++i) {
    const std::string_view t = tokens[i];
    if (t == "(") {
      ++depth;
    } else if (t == ")") {
      if (depth == 0) {
        ranges.emplace_back(start, i);
        return i + 1;
      }
      --depth;
    } else if (t == "," && depth == 0) {
      ranges.emplace_back(start, i);
      start = i + 1;
    }
  }
  return open;
}

const ExpansionEstimate::Form& ExpansionEstimate::FormOf(std::string_view name, const Macro& macro, int depth) {
  const auto found = forms_.find(name);
  if (found != forms_.end()) return found->second;
  // The name is active only while its own body is evaluated, so later uses beside it still expand.
  active_.insert(name);
  Form form = Evaluate(macro.body, 0, macro.body.size(), &macro, depth + 1);
  active_.erase(name);
  // The returned reference holds until Define or Undefine clears forms_, as inserting into a
  // std::map does not move other elements.
  return forms_[name] = std::move(form);
}

ExpansionEstimate::Form ExpansionEstimate::Evaluate(const Tokens& tokens, std::size_t begin, std::size_t end,
                                                    const Macro* owner, int depth) {
  Form form;
  // Sized before the depth check because the caller loops over its own parameter count and indexes
  // the returned perArgument, even when the result is the early return below.
  if (owner != nullptr) form.perArgument.assign(owner->params.size(), 0.0);
  // Both macro bodies and call arguments recurse through here with depth + 1, so this one test
  // bounds the call stack for either kind of nesting.
  if (depth > kMaxShaderNesting) {
    tooDeep_ = true;
    return form;
  }
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  for (std::size_t i = begin; i < end && !tooDeep_; ++i) {
    const std::string_view t = tokens[i];
    if (owner != nullptr) {
      // Parameters are looked up before macros, so a parameter that shares a macro's name means
      // the argument.
      const auto param = std::find(owner->params.begin(), owner->params.end(), t);
      if (param != owner->params.end()) {
        Add(form.perArgument[static_cast<std::size_t>(param - owner->params.begin())], 1);
        continue;
      }
    }
    const auto macro = macros_.find(t);
    if (macro == macros_.end() || active_.count(t) != 0) {
      Add(form.constant, static_cast<double>(t.size() + 1));
      continue;
    }
    if (!macro->second.functionLike) {
      Add(form.constant, FormOf(macro->first, macro->second, depth).constant);
      continue;
    }
    const std::size_t after = i + 1 < end && tokens[i + 1] == "(" ? Arguments(tokens, i + 1, end, ranges) : i + 1;
    if (after <= i + 1) {
      // Named without a call: stays as it is.
      Add(form.constant, static_cast<double>(t.size() + 1));
      continue;
    }
    const Form callee = FormOf(macro->first, macro->second, depth);
    Add(form.constant, callee.constant);
    for (std::size_t a = 0; a < ranges.size(); ++a) {
      // Arguments beyond the parameters land in the last one (variadic).
      if (callee.perArgument.empty()) break;
      const double copies = callee.perArgument[std::min(a, callee.perArgument.size() - 1)];
      // An argument the body never uses adds nothing, so it is not evaluated.
      if (copies == 0) continue;
      // Evaluated with the same owner, so the enclosing macro's parameters inside the argument
      // come back as copy counts. The loop below scales them by how often the callee repeats this
      // argument.
      const Form argument = Evaluate(tokens, ranges[a].first, ranges[a].second, owner, depth + 1);
      // Both factors are at most 1e18, so the product stays finite before it is capped.
      Add(form.constant, std::min(copies * argument.constant, kSaturation));
      for (std::size_t p = 0; p < form.perArgument.size(); ++p)
        Add(form.perArgument[p], std::min(copies * argument.perArgument[p], kSaturation));
    }
    // Leaves i on the closing parenthesis; the loop's increment moves past the call, whose
    // arguments have already been counted.
    i = after - 1;
  }
  return form;
}

bool ExpansionEstimate::AddText(const Tokens& tokens, std::string& reason) {
  Add(total_, Evaluate(tokens, 0, tokens.size(), nullptr, 0).constant);
  // Tested before the total, which is incomplete once evaluation has been cut short.
  if (tooDeep_) {
    reason = "macros nested deeper than " + std::to_string(kMaxShaderNesting);
    return false;
  }
  if (total_ > static_cast<double>(kMaxPreprocessedBytes)) {
    reason = "preprocessor output over " + platform::DescribeByteCount(kMaxPreprocessedBytes);
    return false;
  }
  return true;
}

bool EstimateExpansion(const std::vector<Line>& lines, std::string& reason) {
  ExpansionEstimate estimate;
  std::vector<std::string_view> text;
  // Text has to be counted with the macros in force where it stands, so the pending run is flushed
  // before a directive can change them.
  auto flush = [&] {
    const bool ok = estimate.AddText(text, reason);
    text.clear();
    return ok;
  };
  for (const Line& line : lines) {
    // Conditions are not evaluated, so the text in every branch of an #if is counted.
    if (!line.directive) {
      text.insert(text.end(), line.tokens.begin(), line.tokens.end());
      continue;
    }
    // A call may run over several lines, but not over a directive.
    if (!flush()) return false;
    if (line.tokens.size() >= 2 && line.tokens[1] == "define" && !estimate.Define(line.tokens, reason)) return false;
    if (line.tokens.size() >= 3 && line.tokens[1] == "undef") estimate.Undefine(line.tokens[2]);
  }
  return flush();
}

}  // namespace

bool CheckShaderSource(const std::string& source, bool& hasMacros, std::string& reason) {
  // The lines' tokens point into `clean`.
  const std::string clean = WithoutComments(source);
  const std::vector<Line> lines = Lines(clean);
  if (!CheckStructure(lines, reason)) return false;
  // Set only once the structure check has passed; on an earlier failure the caller's value is left
  // alone.
  hasMacros = std::any_of(lines.begin(), lines.end(), [](const Line& line) {
    return line.directive && line.tokens.size() >= 2 && line.tokens[1] == "define";
  });
  // Without a #define the text has no macros of its own to grow by, so the estimate is skipped.
  return !hasMacros || EstimateExpansion(lines, reason);
}

// Expansion can bring out what the source tokens hide: with "#define N 1 << 30", "a[N]" passes
// CheckStructure as a name, but its expanded form "a[1 << 30]" has a value to compare. The
// structure rules are therefore applied to preprocessed text as well, with no expansion estimate.
bool CheckPreprocessedShader(const std::string& text, std::string& reason) {
  const std::string clean = WithoutComments(text);
  return CheckStructure(Lines(clean), reason);
}

}  // namespace d3dx

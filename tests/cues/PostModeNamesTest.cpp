// The post-process looks are named twice, in the program (PostMode) and in
// the pixel shader's macros (POST_<name>): both tables must say the same.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "gfx/PostMode.h"

namespace {

std::string ReadShader() {
  std::ifstream in("data/postprocess_PS.hlsl");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PostModeNames, TheShadersMacrosAreTheProgramsNames) {
  const std::string shader = ReadShader();
  ASSERT_FALSE(shader.empty()) << "data/postprocess_PS.hlsl";
  std::map<std::string, int> macros;
  const std::regex define(R"(#define\s+POST_(\w+)\s+(\d+))");
  for (auto it = std::sregex_iterator(shader.begin(), shader.end(), define); it != std::sregex_iterator(); ++it)
    macros[(*it)[1]] = std::stoi((*it)[2]);

  std::map<std::string, int> names;
  for (const PostModeName& n : kPostModeNames) names[n.name] = ModeWord(n.mode);
  EXPECT_EQ(macros, names);
}

TEST(PostModeNames, EveryLookButThePlainDrawIsChosenByItsName) {
  const std::string shader = ReadShader();
  for (const PostModeName& n : kPostModeNames) {
    const bool chosen = shader.find("kMode == POST_" + std::string(n.name) + ")") != std::string::npos;
    EXPECT_EQ(chosen, n.mode != PostMode::Plain) << n.name;
  }
}

}  // namespace

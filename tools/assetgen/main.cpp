// assetgen: generates the show's content into data/.
//   assetgen --out DIR                  every family
//   assetgen --out DIR --only NAME      one family
//   assetgen --out DIR --OPTION VALUE   a family's review option (for example
//                                       --contact-sheet FILE, --spectrogram FILE)
#include <cstdio>
#include <string>
#include <vector>

#include "tools/assetgen/Registry.h"

namespace assetgen {

// The function-local static is built on the first call, so a family registering during static
// initialisation finds a live list whatever order the source files initialise in.
std::vector<Family>& Families() {
  static std::vector<Family> families;
  return families;
}

// The constant true gives a static initialiser a value to hold. Names are not checked for
// duplicates: two families of one name both run under --only.
bool RegisterFamily(Family family) {
  Families().push_back(std::move(family));
  return true;
}

}  // namespace assetgen

namespace {

constexpr const char* kUsage = "usage: assetgen [--out DIR] [--only FAMILY] [--OPTION VALUE]\n";

void PrintHelp() {
  std::printf("%s", kUsage);
  std::printf("Generates the show's content into DIR (default data), every family or one.\n\nFamilies:");
  for (const auto& family : assetgen::Families()) std::printf(" %s", family.name.c_str());
  std::printf("\n\nReview commands (nothing is written to DIR):\n"
              "  --contact-sheet FILE   every generated picture on one PNG sheet (pictures)\n"
              "  --spectrogram FILE     a PNG spectrogram of the decoded soundtrack (music)\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::string outDir = "data";
  std::string only;
  // Kept in command-line order and run only after parsing, so --out takes effect even when it
  // follows a review option.
  std::vector<std::pair<std::string, std::string>> options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      PrintHelp();
      return 0;
    }
    // Past the help flags every option needs a value, so a bare word or a trailing option ends
    // with status 2; status 1 is kept for a family's failure.
    if (arg.rfind("--", 0) != 0 || i + 1 >= argc) {
      std::fprintf(stderr, "assetgen: %s", kUsage);
      return 2;
    }
    std::string value = argv[++i];
    if (arg == "--out")
      outDir = value;
    else if (arg == "--only")
      only = value;
    else
      options.emplace_back(arg, value);
  }

  // Any review option replaces generation altogether, and --only has no effect on it.
  if (!options.empty()) {
    for (const auto& [option, value] : options) {
      bool handled = false;
      for (const auto& family : assetgen::Families()) {
        if (!family.option) continue;
        // Families are asked in registration order until one returns 1; a 0 passes the option on.
        int r = family.option(option, value, outDir);
        if (r < 0) return 1;
        if (r > 0) {
          handled = true;
          break;
        }
      }
      if (!handled) {
        std::fprintf(stderr, "assetgen: unknown option %s\n", option.c_str());
        return 2;
      }
    }
    return 0;
  }

  // Without --only this starts true, so an empty registry still ends with status 0.
  bool found = only.empty();
  for (const auto& family : assetgen::Families()) {
    if (!only.empty() && family.name != only) continue;
    found = true;
    // The first failure ends the run, and the families after it are not generated.
    if (!family.generate(outDir)) {
      std::fprintf(stderr, "assetgen: %s failed\n", family.name.c_str());
      return 1;
    }
  }
  if (!found) {
    std::fprintf(stderr, "assetgen: no family named %s\n", only.c_str());
    return 2;
  }
  return 0;
}

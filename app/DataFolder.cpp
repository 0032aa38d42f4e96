/*
 * Finds the folder that holds the show's data and makes it the one the program reads from.
 * UseDataFolderOf gathers the inputs through SearchForThisProgram, lets ChooseDataFolder decide,
 * and then either sets the folder or prints the problem. A folder named by the user is the sole
 * candidate; otherwise the usual places are tried in order and the first complete one wins.
 * Complete means that every name in RequiredDataFiles is a readable file there.
 */
#include "app/DataFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/crt/DataPath.h"

namespace {

struct Candidate {
  std::string folder;
  std::string rule;  // how it was found, for the message
};

bool IsFolder(const std::string& path) {
  struct stat info {};
  // stat follows links, so a link to a folder counts as a folder.
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsReadableFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), R_OK) == 0;
}

// "a, b, c and 9 more": a message stays one line.
std::string ListNames(const std::vector<std::string>& names) {
  constexpr std::size_t kShown = 5;
  std::string text;
  // Five names are listed in full; with seven, the first five are followed by "and 2 more".
  for (std::size_t i = 0; i < names.size() && i < kShown; ++i) text += (i == 0 ? "" : ", ") + names[i];
  if (names.size() > kShown) text += " and " + std::to_string(names.size() - kShown) + " more";
  return text;
}

std::string Incomplete(const std::string& folder, const std::vector<std::string>& missing) {
  return folder + " lacks " + ListNames(missing);
}

}  // namespace

const std::vector<std::string>& RequiredDataFiles() {
  // Only names in this list are checked, so a new data file has to be added here for its absence
  // to be reported before the show starts.
  static const std::vector<std::string> files = {
      // the shaders, compiled at start-up
      "billboard_VS.hlsl", "billboard_PS.hlsl", "c4e_VS.hlsl", "c4e_PS.hlsl", "depth_VS.hlsl",
      "depth_PS.hlsl", "instance_VS.hlsl", "instance_PS.hlsl", "line_VS.hlsl", "line_PS.hlsl",
      "postprocess_VS.hlsl", "postprocess_PS.hlsl",
      // the scenes and the mesh
      "alien.c4e", "balls.c4e", "jupiter.c4e", "blob.c4e", "greeble.c4e", "mengerL1.c4o",
      // the soundtrack
      "music.mp3"};
  return files;
}

// Keeps the order of RequiredDataFiles; a folder that does not exist simply lacks every file,
// which is why callers test IsFolder first to give the clearer message.
std::vector<std::string> MissingDataFiles(const std::string& folder) {
  std::vector<std::string> missing;
  for (const std::string& name : RequiredDataFiles())
    if (!IsReadableFile(folder + "/" + name)) missing.push_back(name);
  return missing;
}

DataFolderChoice ChooseDataFolder(const DataFolderSearch& search) {
  DataFolderChoice choice;
  // A folder the user named is the one meant: never fall back past it.
  const auto named = [&](const std::string& folder, const std::string& rule) {
    if (!IsFolder(folder)) {
      choice.problem = "the data folder " + folder + " (" + rule + ") does not exist";
      return choice;
    }
    const std::vector<std::string> missing = MissingDataFiles(folder);
    if (!missing.empty()) {
      choice.problem = "the data folder " + folder + " (" + rule + ") is incomplete: it lacks " + ListNames(missing);
      return choice;
    }
    choice.ok = true;
    choice.folder = folder;
    return choice;
  };
  // The option is settled before the environment is looked at, so a bad --data folder is an error
  // even when $TESSARY_DATA names a good one.
  if (search.given) return named(*search.given, "--data");
  // A variable set to an empty text counts as unset and lets the search go on.
  if (search.environment && !search.environment->empty()) return named(*search.environment, "$TESSARY_DATA");

  // A relative path, so it depends on where the program is started from.
  std::vector<Candidate> candidates = {{"data", "the current folder"}};
  if (!search.executableFolder.empty()) {
    candidates.push_back({search.executableFolder + "/data", "beside the program"});
    // <prefix>/bin/tessary reads <prefix>/share/tessary/data.
    const std::size_t slash = search.executableFolder.rfind('/');
    // "/opt/tessary/bin" gives "/opt/tessary"; a folder name without any slash has the current
    // folder as its prefix.
    const std::string prefix = slash == std::string::npos ? "." : search.executableFolder.substr(0, slash);
    candidates.push_back({prefix + "/share/tessary/data", "installed"});
    // Last, so an installed copy or a folder beside a copied program wins.
    const std::string buildTree = BuildTreeOf(search.executableFolder);
    if (!buildTree.empty()) candidates.push_back({buildTree + "/data", "the build tree"});
  }
  std::vector<std::string> findings;
  for (const Candidate& candidate : candidates) {
    if (!IsFolder(candidate.folder)) {
      findings.push_back(candidate.folder + " does not exist");
      continue;
    }
    const std::vector<std::string> missing = MissingDataFiles(candidate.folder);
    // An incomplete folder does not end the search here, unlike one the user named; it only adds a
    // finding to the final message.
    if (missing.empty()) {
      choice.ok = true;
      choice.folder = candidate.folder;
      return choice;
    }
    findings.push_back(Incomplete(candidate.folder, missing));
  }
  // Reports each candidate with its own reason, so the user sees every place that was tried.
  choice.problem = "no complete data folder found (";
  for (std::size_t i = 0; i < findings.size(); ++i) choice.problem += (i == 0 ? "" : "; ") + findings[i];
  choice.problem += "); build the project, install it, or name the folder with --data or $TESSARY_DATA";
  return choice;
}

// Walks up from the program's folder to the nearest one with a CMakeCache.txt, which CMake writes
// at the top of a build tree; returns an empty string when there is none.
std::string BuildTreeOf(const std::string& executableFolder) {
  // Programs sit at most a few folders deep in the tree (app/, tools/capture/).
  constexpr int kLevels = 4;
  std::string folder = executableFolder;
  // The folder itself and up to three parents are tested: from "/src/build/tools/capture" the
  // third test finds "/src/build".
  for (int level = 0; level < kLevels && !folder.empty(); ++level) {
    if (IsReadableFile(folder + "/CMakeCache.txt")) return folder;
    const std::size_t slash = folder.rfind('/');
    // Stops below the root, so "/" itself is never tested.
    if (slash == std::string::npos || slash == 0) break;
    folder.resize(slash);
  }
  return std::string();
}

std::string ExecutableFolder() {
  char path[PATH_MAX];
  // readlink writes no terminating zero, so the string below is built from the returned length.
  const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  // An empty result makes ChooseDataFolder skip the places that are relative to the program.
  if (length <= 0) return std::string();
  const std::string executable(path, static_cast<std::size_t>(length));
  const std::size_t slash = executable.rfind('/');
  return slash == std::string::npos ? std::string() : executable.substr(0, slash);
}

DataFolderSearch SearchForThisProgram(const std::optional<std::string>& given) {
  DataFolderSearch search;
  search.given = given;
  // getenv returns null for an unset variable; copying the text keeps it independent of later
  // changes to the environment.
  if (const char* environment = std::getenv("TESSARY_DATA"); environment != nullptr)
    search.environment = std::string(environment);
  search.executableFolder = ExecutableFolder();
  return search;
}

bool UseDataFolderOf(const char* program, const std::optional<std::string>& given) {
  const DataFolderChoice data = ChooseDataFolder(SearchForThisProgram(given));
  if (!data.ok) {
    // Nothing is set on this path, so the caller has to stop on false.
    std::fprintf(stderr, "%s: %s\n", program, data.problem.c_str());
    return false;
  }
  platform::SetDataFolder(data.folder);
  return true;
}

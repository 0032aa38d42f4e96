// Where the show's data are: the first of --data, $TESSARY_DATA, data/ under
// the current folder, data/ beside the executable, the installed folder
// (../share/tessary/data beside the executable), and the data/ of the build
// tree the executable was built in (the nearest folder above it that holds a
// CMakeCache.txt), where the build generates the content. A folder the user named is
// taken or refused as it is; of the others the first complete one wins, so an
// unrelated "data" folder in the current folder does not hide the installed
// copy. Checked before anything opens, so a missing file is reported once,
// with the folders searched, instead of as a failure deep in loading.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct DataFolderSearch {
  std::optional<std::string> given;        // --data
  std::optional<std::string> environment;  // $TESSARY_DATA
  std::string executableFolder;            // the folder the program runs from; empty when unknown
};

struct DataFolderChoice {
  bool ok = false;
  std::string folder;  // when ok
  std::string problem;  // when not: one message naming what was searched and what is missing
};

// The files without which the show cannot start (pictures may be missing: they
// are drawn untextured).
const std::vector<std::string>& RequiredDataFiles();

// The names of RequiredDataFiles() that `folder` does not hold as readable
// regular files, in the list's order.
std::vector<std::string> MissingDataFiles(const std::string& folder);

DataFolderChoice ChooseDataFolder(const DataFolderSearch& search);

// The top of the CMake build tree holding `executableFolder` (the nearest of
// it and the folders above that holds CMakeCache.txt), or empty when the
// program does not run from a build tree.
std::string BuildTreeOf(const std::string& executableFolder);

// The search as a program of the project makes it: `given` from its command
// line, then $TESSARY_DATA, then the folders relative to its executable.
DataFolderSearch SearchForThisProgram(const std::optional<std::string>& given);

// For the headless tools: the search above, made the folder that "data\\"
// names stand for; false, with one line "<program>: <problem>" on standard
// error, when no folder is complete.
bool UseDataFolderOf(const char* program, const std::optional<std::string>& given);

// The folder of the running executable (from /proc/self/exe), or empty.
std::string ExecutableFolder();

/*
 * Loads scenes by file name for the tests, returning pointers the library still owns.
 */
#include "tests/scenes_content/SceneLoadFixture.h"

Scene* GeneratedScenes::Load(const std::string& file) {
  if (!library.Load(std::wstring(file.begin(), file.end()))) {
    ADD_FAILURE() << file << " does not load";
    return nullptr;
  }
  return library.scenes.back().get();
}

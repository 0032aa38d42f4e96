# Shared build settings and the helpers every folder uses.

add_library(tessary_options INTERFACE)
target_compile_options(tessary_options INTERFACE -Wall -Wextra -Werror)
target_include_directories(tessary_options INTERFACE ${PROJECT_SOURCE_DIR})
if(TESSARY_SANITIZE)
  file(READ ${PROJECT_SOURCE_DIR}/tests/sanitizer/lsan.supp TESSARY_LSAN_SUPPRESSIONS)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/tests/sanitizer/lsan.supp)
  configure_file(${PROJECT_SOURCE_DIR}/tests/sanitizer/SanitizerDefaults.cpp.in
                 ${PROJECT_BINARY_DIR}/SanitizerDefaults.cpp @ONLY)
  target_compile_options(tessary_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=undefined)
  target_link_options(tessary_options INTERFACE -fsanitize=address,undefined)
endif()

# tessary_library(name SOURCES ... [DEPS ...]): one static library per folder.
function(tessary_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC tessary_options ${ARG_DEPS})
  else()
    # A folder whose code has not arrived yet still names its target.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE tessary_options ${ARG_DEPS})
  endif()
endfunction()

# tessary_folder_library(name [DEPS ...]): the library of every .cpp in the
# calling folder, so that adding a file needs no edit here.
function(tessary_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  tessary_library(${name} SOURCES ${sources} DEPS ${ARG_DEPS})
endfunction()

# tessary_test(name SOURCES ... [DEPS ...] [LABELS ...] [SERIAL]): a GoogleTest
# program whose cases run from the source folder, where data/ is. SERIAL runs
# its cases alone, for tests that time real devices and must not share the
# cores with the rest of the suite.
function(tessary_test name)
  cmake_parse_arguments(ARG "SERIAL" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tessary_options ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(TESSARY_SANITIZE)
    target_sources(${name} PRIVATE ${PROJECT_BINARY_DIR}/SanitizerDefaults.cpp)
  endif()
  # One variable only: a list does not survive the discovery script. The
  # sanitizer options come from the environment that scripts/test.sh sets.
  set(properties ENVIRONMENT "TESSARY_BUILD_DIR=${PROJECT_BINARY_DIR}")
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  if(ARG_SERIAL)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                       DISCOVERY_TIMEOUT 60
                       PROPERTIES ${properties})
endfunction()

# tessary_bench(name SOURCES ... [DEPS ...]): a Google Benchmark program.
function(tessary_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tessary_options ${ARG_DEPS} benchmark::benchmark)
endfunction()

# Shared build settings and the helpers every folder uses.

add_library(tessary_options INTERFACE)
target_compile_options(tessary_options INTERFACE -Wall -Wextra -Werror)
target_include_directories(tessary_options INTERFACE ${PROJECT_SOURCE_DIR})

# The sanitizers' run-time options are written once, in CMakePresets.json; the
# presets hand them to the build here, and to ctest as its environment. Leaks
# inside system libraries are suppressed by name in tests/sanitizer/lsan.supp;
# the leak checker misreads the GL driver's dynamic thread-local storage unless
# told not to intercept it (intercept_tls_get_addr=0).
set(TESSARY_ASAN_OPTIONS "" CACHE STRING "ASAN_OPTIONS for the tests (from the presets)")
set(TESSARY_LSAN_OPTIONS "" CACHE STRING "LSAN_OPTIONS for the tests (from the presets)")
set(TESSARY_UBSAN_OPTIONS "" CACHE STRING "UBSAN_OPTIONS for the tests (from the presets)")
if(TESSARY_SANITIZE)
  if(NOT TESSARY_ASAN_OPTIONS OR NOT TESSARY_LSAN_OPTIONS OR NOT TESSARY_UBSAN_OPTIONS)
    message(FATAL_ERROR "The sanitizer build takes its options from the asan preset: cmake --preset asan")
  endif()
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

# tessary_sanitizer_defaults(target): in the sanitizer build, the options and
# leak suppressions compiled into a program the build or the tests run, so it
# behaves the same when started by hand.
function(tessary_sanitizer_defaults target)
  if(TESSARY_SANITIZE)
    target_sources(${target} PRIVATE ${PROJECT_BINARY_DIR}/SanitizerDefaults.cpp)
  endif()
endfunction()

# tessary_test(name SOURCES ... [DEPS ...] [LABELS ...] [SERIAL]): a GoogleTest
# program whose cases run from the build's test-run folder, where data/ is the
# build's and tests/ the sources' (cmake/BuildData.cmake). SERIAL runs
# its cases alone, for tests that time real devices and must not share the
# cores with the rest of the suite.
function(tessary_test name)
  cmake_parse_arguments(ARG "SERIAL" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tessary_options ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  tessary_sanitizer_defaults(${name})
  # One variable only: a list does not survive the discovery script. The
  # sanitizer options come from the test preset's environment.
  set(properties ENVIRONMENT "TESSARY_BUILD_DIR=${PROJECT_BINARY_DIR}")
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  if(ARG_SERIAL)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name} WORKING_DIRECTORY ${TESSARY_TEST_RUN_DIR}
                       DISCOVERY_TIMEOUT 60
                       PROPERTIES ${properties})
endfunction()

# tessary_bench(name SOURCES ... [DEPS ...]): a Google Benchmark program.
function(tessary_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tessary_options ${ARG_DEPS} benchmark::benchmark)
endfunction()

# libFuzzer targets for both readers, built with clang in the plain build (the
# sanitizer build's libraries carry gcc's sanitizer runtime, which cannot mix
# with clang's). The reader code is compiled with clang so the fuzzer sees its
# coverage; the rest links from this build's libraries.
find_program(TESSARY_CLANGXX NAMES clang++-14)
if(TESSARY_CLANGXX AND NOT TESSARY_SANITIZE)
  add_executable(scene_fuzz_seeds fuzz/FuzzSeeds.cpp SceneFixtures.cpp)
  target_link_libraries(scene_fuzz_seeds PRIVATE tessary_options scene platform_win32)
  set(root ${PROJECT_SOURCE_DIR})
  set(fuzz_reader_sources
      ${root}/scene/ByteReader.cpp ${root}/scene/C4eReader.cpp ${root}/scene/C4oReader.cpp
      ${root}/scene/ScenePreparation.cpp ${root}/scene/PolyObjectMesh.cpp ${root}/scene/SceneObject.cpp
      ${root}/scene/SceneUpdate.cpp ${root}/scene/SceneCamera.cpp)
  file(GLOB fuzz_anim_sources ${root}/anim/*.cpp)
  set(fuzz_libs $<TARGET_FILE:scene> $<TARGET_FILE:gfx> $<TARGET_FILE:anim> $<TARGET_FILE:base_timer>
                $<TARGET_FILE:platform_d3d11>
                $<TARGET_FILE:platform_dxgi> $<TARGET_FILE:platform_win32> $<TARGET_FILE:platform_d3dx>
                $<TARGET_FILE:platform_crt> ${SDL2_LINK_LIBRARIES} ${EPOXY_LINK_LIBRARIES} ${EGL_LINK_LIBRARIES})
  set(fuzz_flags -std=c++20 -g -O1 -Wall -Wextra -Werror -I${root}
                 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  foreach(kind c4e c4o)
    if(kind STREQUAL c4e)
      set(name C4eFuzzer)
    else()
      set(name C4oFuzzer)
    endif()
    add_custom_command(
      OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${kind}_fuzzer
      COMMAND ${TESSARY_CLANGXX} ${fuzz_flags} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/${name}.cpp ${fuzz_reader_sources}
              ${fuzz_anim_sources} -Wl,--start-group ${fuzz_libs} -Wl,--end-group -lpthread -ldl
              -o ${CMAKE_CURRENT_BINARY_DIR}/${kind}_fuzzer
      DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/${name}.cpp ${fuzz_reader_sources} ${fuzz_anim_sources}
              scene gfx anim base_timer platform_d3d11 platform_dxgi platform_win32 platform_d3dx platform_crt
      COMMENT "Building the ${kind} fuzzer with clang"
      COMMAND_EXPAND_LISTS VERBATIM)
    list(APPEND fuzzers ${CMAKE_CURRENT_BINARY_DIR}/${kind}_fuzzer)
    add_test(NAME scene_fuzz_${kind}
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/run_fuzzer.sh ${CMAKE_CURRENT_BINARY_DIR}/${kind}_fuzzer
                     $<TARGET_FILE:scene_fuzz_seeds> ${kind} ${CMAKE_CURRENT_BINARY_DIR}/fuzz-${kind} 20
             WORKING_DIRECTORY ${TESSARY_TEST_RUN_DIR})
    set_tests_properties(scene_fuzz_${kind} PROPERTIES LABELS fuzz TIMEOUT 120)
  endforeach()
  add_custom_target(scene_fuzzers ALL DEPENDS ${fuzzers})
endif()

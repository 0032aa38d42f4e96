# The data folder the programs read, made by the build in the build tree
# (build/<flavour>/data): the hand-written shaders copied from data/ and every
# file the content generators write (tools/assetgen adds one rule per family).
# The source data/ keeps only what is written by hand. The programs find this
# folder from their place in the build tree (app/DataFolder).
set(TESSARY_DATA_DIR ${PROJECT_BINARY_DIR}/data)
file(MAKE_DIRECTORY ${TESSARY_DATA_DIR})
add_custom_target(content ALL)

# The shaders, copied whenever a source changes.
file(GLOB tessary_shader_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*.hlsl)
set(tessary_shader_copies)
foreach(source ${tessary_shader_sources})
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${TESSARY_DATA_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${TESSARY_DATA_DIR}/${name}
    DEPENDS ${source}
    VERBATIM)
  list(APPEND tessary_shader_copies ${TESSARY_DATA_DIR}/${name})
endforeach()
add_custom_target(content_shaders DEPENDS ${tessary_shader_copies})
add_dependencies(content content_shaders)

# Where the tests and benchmarks run: a folder laid out as they expect, with
# the build's data/ and the source's tests/ (reference pictures, fixtures), so
# no test reads generated files from, or writes scratch files into, the
# source tree.
set(TESSARY_TEST_RUN_DIR ${PROJECT_BINARY_DIR}/test-run)
if(TESSARY_TESTS OR TESSARY_BENCH)
  file(MAKE_DIRECTORY ${TESSARY_TEST_RUN_DIR})
  file(CREATE_LINK ${TESSARY_DATA_DIR} ${TESSARY_TEST_RUN_DIR}/data SYMBOLIC)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/tests ${TESSARY_TEST_RUN_DIR}/tests SYMBOLIC)
endif()

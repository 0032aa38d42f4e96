# Writes a scratch copy of the cue list with some cues moved, and a header
# that tells the test each moved cue's old and new time.
#   cmake -DIN=<show/Cues.h> -DOUT_DIR=<dir> -DMOVES=<name>:<delta ms>,... -P MoveCues.cmake
# Writes <dir>/show/Cues.h and <dir>/MovedCues.h. A cue that is not defined
# exactly once as `constexpr std::int64_t <name> = <number>;` stops the build.
file(READ ${IN} text)
string(REPLACE "," ";" moves "${MOVES}")
set(moved "// Written by MoveCues.cmake: the cues moved in the scratch cue list.\n#pragma once\n\n")
string(APPEND moved "#include <cstdint>\n\nnamespace moved {\n")
foreach(move ${moves})
  string(REPLACE ":" ";" parts "${move}")
  list(GET parts 0 name)
  list(GET parts 1 delta)
  set(pattern "constexpr std::int64_t ${name} = ([0-9]+);")
  string(REGEX MATCHALL "${pattern}" found "${text}")
  list(LENGTH found count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "MoveCues: ${name} is defined ${count} times as a number in ${IN}")
  endif()
  string(REGEX MATCH "${pattern}" definition "${text}")
  set(was ${CMAKE_MATCH_1})
  math(EXPR now "${was} + ${delta}")
  string(REPLACE "${definition}" "constexpr std::int64_t ${name} = ${now};" text "${text}")
  string(APPEND moved "constexpr std::int64_t ${name}Was = ${was};\nconstexpr std::int64_t ${name}Now = ${now};\n")
endforeach()
string(APPEND moved "}  // namespace moved\n")
file(WRITE ${OUT_DIR}/show/Cues.h "${text}")
file(WRITE ${OUT_DIR}/MovedCues.h "${moved}")

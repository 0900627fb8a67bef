# Fails when a room includes a room above it. The floors, from the bottom: engine/, then game/core (with
# game/remote beside the others, standing on core alone), game/world, game/match, and on the match
# game/net and game/progress, with game/screens on the progress room. A file may include its own floor and
# those below.
#   cmake -DROOT=<source dir> -P CheckLayering.cmake
if(NOT ROOT)
  message(FATAL_ERROR "CheckLayering: pass -DROOT=<source dir>")
endif()

# Each rule: the folder whose files are checked, then the include prefixes they must not use.
set(rules
  "engine|game/"
  "game/core|game/world/,game/match/,game/screens/,game/progress/,game/net/,game/remote/"
  "game/world|game/match/,game/screens/,game/progress/,game/net/,game/remote/"
  "game/remote|game/world/,game/match/,game/screens/,game/progress/,game/net/"
  "game/match|game/screens/,game/progress/,game/net/,game/remote/"
  "game/progress|game/screens/")

set(faults "")
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 dir)
  list(GET parts 1 banned)
  string(REPLACE "," ";" banned "${banned}")
  file(GLOB_RECURSE files "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.cpp")
  foreach(f IN LISTS files)
    file(STRINGS "${f}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" target "${line}")
      foreach(prefix IN LISTS banned)
        string(FIND "${target}" "${prefix}" at)
        if(at EQUAL 0)
          file(RELATIVE_PATH rel "${ROOT}" "${f}")
          list(APPEND faults "${rel} includes ${target} (${dir} stands below ${prefix})")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Layering broken:\n  ${text}")
endif()

# Fails when a room includes a room above it. The floors, from the bottom: engine/, then game/core,
# game/world, game/match; on the match stand game/progress (with game/screens on it) and game/net (with
# game/remote, the phones, on it). A file may include its own floor and those below; the two towers on
# the match never include each other.
#   cmake -DROOT=<source dir> -P CheckLayering.cmake
if(NOT ROOT)
  message(FATAL_ERROR "CheckLayering: pass -DROOT=<source dir>")
endif()

# Each rule: the folder whose files are checked, then the include prefixes they must not use.
set(rules
  "engine|game/"
  "game/core|game/world/,game/match/,game/screens/,game/progress/,game/net/,game/remote/"
  "game/world|game/match/,game/screens/,game/progress/,game/net/,game/remote/"
  "game/match|game/screens/,game/progress/,game/net/,game/remote/"
  "game/progress|game/screens/,game/net/,game/remote/"
  "game/screens|game/net/,game/remote/"
  "game/net|game/screens/,game/progress/,game/remote/"
  "game/remote|game/screens/,game/progress/")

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
          list(APPEND faults "${rel} includes ${target} (${dir} may not reach ${prefix})")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Layering broken:\n  ${text}")
endif()

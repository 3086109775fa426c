# The include rules that the include roots alone cannot express. The build stops on the first
# file that breaks one, naming the file and the line:
#
# 1. game/ includes no platform library's header: it reaches windows, GL, physics, storage and
#    pictures only through engine/ and services/.
# 2. Inside game/ the folders run one way (GAME_ORDER below, lowest first): a folder includes its
#    own level and the levels below it. The few calls up the order that the design makes through
#    a manager's `ins` are allowed by name (GAME_UPWARD_ALLOWED).
# 3. An engine module's detail/ folder is its inside: only the module itself and its own tests
#    (tests/engine/<module>/) include from it.
# 4. engine/scene/WorldFrame.h (the frame's calls) is for the runtime and the physics sync only.
#
# Run as: cmake -DROOT=<source dir> -DSTAMP=<file> -P CheckLayerIncludes.cmake
# (tests/build/LayerRulesTest.cmake runs it on small trees that break each rule.)
cmake_minimum_required(VERSION 3.25)

# The folders of game/, lowest first; the folders on one line are one level and may include
# each other. A new folder must be given a level here before the build accepts it.
set(GAME_ORDER
  "foundation"
  "profile lang audio touch popups network"
  "ui"
  "ads analytics consent"
  "animals crossings emotes level maps notifications racers testing"
  "support"
  "screens"
  "autoplay")

# Calls up the order, as "file|included header": the ad and level managers and the racer's
# finish tell the screen holder what to show; analytics counts emoji shown through Emoji.
set(GAME_UPWARD_ALLOWED
  "game/ads/AdsManager.cpp|game/screens/CanvasManager.h"
  "game/level/GameManager.cpp|game/screens/CanvasManager.h"
  "game/racers/CharacterBaseFinish.cpp|game/screens/CanvasManager.h"
  "game/analytics/AnalyticsManager.cpp|game/emotes/Emoji.h")

# Who may include engine/scene/WorldFrame.h, as path prefixes.
set(WORLD_FRAME_USERS "engine/scene/" "engine/runtime/" "engine/physics/" "tests/engine/scene/"
  "tests/engine/runtime/" "tests/engine/physics/" "bench/")

set(platform "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL[^/]*\\.h|SDL2/|epoxy/|GL/|sqlite3|btBullet|Bullet|LinearMath/|stb/|stb_|imgui|backends/|curl/)")
set(include_line "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")

set(level 0)
foreach(names ${GAME_ORDER})
  string(REPLACE " " ";" names "${names}")
  foreach(name ${names})
    set(level_of_${name} ${level})
  endforeach()
  math(EXPR level "${level} + 1")
endforeach()

set(found "")
file(GLOB_RECURSE files RELATIVE ${ROOT}
  ${ROOT}/engine/*.h ${ROOT}/engine/*.cpp ${ROOT}/services/*.h ${ROOT}/services/*.cpp
  ${ROOT}/game/*.h ${ROOT}/game/*.cpp ${ROOT}/app/*.h ${ROOT}/app/*.cpp
  ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp ${ROOT}/bench/*.h ${ROOT}/bench/*.cpp
  ${ROOT}/fuzz/*.h ${ROOT}/fuzz/*.cpp)
foreach(f ${files})
  string(REGEX MATCH "^game/([^/]+)/" in_game "${f}")
  set(from_folder "${CMAKE_MATCH_1}")
  if(in_game AND NOT DEFINED level_of_${from_folder})
    string(APPEND found "\n  ${f}: the folder game/${from_folder} has no level in GAME_ORDER (cmake/CheckLayerIncludes.cmake)")
    continue()
  endif()
  file(STRINGS ${ROOT}/${f} lines REGEX "#[ \t]*include")
  foreach(line ${lines})
    if(in_game AND line MATCHES "${platform}")
      string(APPEND found "\n  ${f}: ${line}  (game/ must go through engine/ or services/)")
      continue()
    endif()
    if(NOT line MATCHES "${include_line}")
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    if(in_game AND header MATCHES "^game/([^/]+)/")
      set(to_folder "${CMAKE_MATCH_1}")
      if(DEFINED level_of_${to_folder} AND level_of_${to_folder} GREATER level_of_${from_folder}
         AND NOT "${f}|${header}" IN_LIST GAME_UPWARD_ALLOWED)
        string(APPEND found "\n  ${f}: ${line}  (game/${from_folder} may not include game/${to_folder}, which comes after it in the folder order)")
      endif()
    endif()
    if(header MATCHES "^engine/([^/]+)/detail/")
      set(module "${CMAKE_MATCH_1}")
      if(NOT f MATCHES "^(engine|tests/engine)/${module}/")
        string(APPEND found "\n  ${f}: ${line}  (engine/${module}/detail/ is the inside of engine/${module})")
      endif()
    endif()
    if(header STREQUAL "engine/scene/WorldFrame.h")
      set(allowed FALSE)
      foreach(prefix ${WORLD_FRAME_USERS})
        string(FIND "${f}" "${prefix}" at)
        if(at EQUAL 0)
          set(allowed TRUE)
        endif()
      endforeach()
      if(NOT allowed)
        string(APPEND found "\n  ${f}: ${line}  (a World's frame calls are for the runtime and the physics sync)")
      endif()
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Include rules broken (see cmake/CheckLayerIncludes.cmake):${found}")
endif()
file(TOUCH ${STAMP})

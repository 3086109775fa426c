# Runs the build's include check (CHECK) on small trees under WORK: a tree that keeps every rule
# passes, and each tree that breaks one rule fails with a message naming the file at fault.
# Run as: cmake -DCHECK=<CheckLayerIncludes.cmake> -DWORK=<scratch dir> -P LayerRulesTest.cmake
cmake_minimum_required(VERSION 3.25)

# A tree that keeps the rules: a screen includes a racer, a racer includes foundation, an engine
# module includes its own inside, the runtime drives the frame, a module's test sees its inside.
set(good_files
  "game/screens/A.cpp|#include \"game/racers/B.h\""
  "game/racers/B.h|#include \"game/foundation/C.h\""
  "game/foundation/C.h|#include <vector>"
  "game/ads/AdsManager.cpp|#include \"game/screens/CanvasManager.h\""
  "engine/render/Renderer.cpp|#include \"engine/render/detail/LabelPass.h\""
  "engine/runtime/Runtime.cpp|#include \"engine/scene/WorldFrame.h\""
  "tests/engine/render/LabelPassTest.cpp|#include \"engine/render/detail/LabelPass.h\"")

# name | the file that breaks a rule | what the failure must say
set(cases
  "include_against_the_order|game/foundation/C.h|#include \"game/profile/DataManager.h\"|game/foundation may not include game/profile"
  "racer_up_into_screens|game/racers/B.h|#include \"game/screens/PanelShop.h\"|game/racers may not include game/screens"
  "allowed_call_from_another_file|game/ads/Other.cpp|#include \"game/screens/CanvasManager.h\"|game/ads may not include game/screens"
  "folder_without_a_level|game/newfolder/D.h|#include \"game/foundation/C.h\"|game/newfolder has no level"
  "platform_header_in_game|game/racers/E.cpp|#include <SDL.h>|game/ must go through engine/ or services/"
  "detail_from_the_game|game/racers/F.cpp|#include \"engine/physics/detail/PhysicsScene.h\"|engine/physics/detail/ is the inside"
  "detail_from_services|services/ads/G.cpp|#include \"engine/render/detail/MeshData.h\"|engine/render/detail/ is the inside"
  "detail_from_another_module|engine/ui/H.cpp|#include \"engine/render/detail/MeshData.h\"|engine/render/detail/ is the inside"
  "detail_from_another_modules_test|tests/engine/ui/I.cpp|#include \"engine/text/detail/GlyphSdf.h\"|engine/text/detail/ is the inside"
  "world_frame_from_the_game|game/level/J.cpp|#include \"engine/scene/WorldFrame.h\"|frame calls are for the runtime")

function(write_tree dir)
  file(REMOVE_RECURSE ${dir})
  foreach(entry ${good_files} ${ARGN})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 path)
    list(GET parts 1 text)
    file(WRITE ${dir}/${path} "${text}\n")
  endforeach()
endfunction()

function(run_check dir out_result out_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${dir} -DSTAMP=${dir}/stamp -P ${CHECK}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_text} "${out}${err}" PARENT_SCOPE)
endfunction()

set(failures "")
write_tree(${WORK}/good)
run_check(${WORK}/good result text)
if(NOT result EQUAL 0)
  string(APPEND failures "\n  a tree that keeps every rule was refused:\n${text}")
endif()

foreach(case ${cases})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 path)
  list(GET parts 2 text)
  list(GET parts 3 expected)
  write_tree(${WORK}/${name} "${path}|${text}")
  run_check(${WORK}/${name} result output)
  if(result EQUAL 0)
    string(APPEND failures "\n  ${name}: ${path} (${text}) passed the check")
  else()
    string(FIND "${output}" "${expected}" at_reason)
    string(FIND "${output}" "${path}" at_file)
    if(at_reason LESS 0 OR at_file LESS 0)
      string(APPEND failures "\n  ${name}: failed, but without naming ${path} and \"${expected}\":\n${output}")
    endif()
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "The include check does not hold:${failures}")
endif()
list(LENGTH cases count)
message(STATUS "The include check passed the sound tree and refused each of the ${count} broken ones")

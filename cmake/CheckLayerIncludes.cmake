# Fails the build when a file of the game layer includes a platform library's header directly:
# the game reaches windows, GL, physics, storage and pictures only through engine/ and services/.
# Run as: cmake -DFOLDER=<dir> -DSTAMP=<file> -P CheckLayerIncludes.cmake
file(GLOB_RECURSE files ${FOLDER}/*.h ${FOLDER}/*.cpp)
set(forbidden "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL[^/]*\\.h|SDL2/|epoxy/|GL/|sqlite3|btBullet|Bullet|LinearMath/|stb/|stb_|imgui|backends/|curl/)")
set(found "")
foreach(f ${files})
  file(STRINGS ${f} lines REGEX "#[ \t]*include")
  foreach(line ${lines})
    if(line MATCHES "${forbidden}")
      string(APPEND found "\n  ${f}: ${line}")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "game/ must not include platform headers; go through engine/ or services/:${found}")
endif()
file(TOUCH ${STAMP})

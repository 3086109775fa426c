# The browser build (emcmake cmake, `make web`): the same targets the desktop build finds on the
# system, made from the libraries scripts/web/install-web-deps.sh built for wasm, and the
# header-only libraries from the system through a folder that holds only them (the system's
# include folder itself would bring in the desktop's C library headers).
set(KELVORA_WEB_CACHE "$ENV{KELVORA_WEB_CACHE}")
if(NOT KELVORA_WEB_CACHE)
  set(KELVORA_WEB_CACHE /var/cache/kelvora-web)
endif()
if(NOT EXISTS ${KELVORA_WEB_CACHE}/libs.cmake)
  message(FATAL_ERROR "no wasm libraries in ${KELVORA_WEB_CACHE}; run scripts/web/install-web-deps.sh (make web does)")
endif()
include(${KELVORA_WEB_CACHE}/libs.cmake)

set(KELVORA_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${KELVORA_WEB_INCLUDE})
foreach(folder glm nlohmann CLI stb)
  if(NOT EXISTS ${KELVORA_WEB_INCLUDE}/${folder})
    file(CREATE_LINK /usr/include/${folder} ${KELVORA_WEB_INCLUDE}/${folder} SYMBOLIC)
  endif()
endforeach()

# EM_ASM's JavaScript names its arguments $0, $1...: GNU C++ lets '$' into identifiers.
set(CMAKE_CXX_EXTENSIONS ON)
list(APPEND KELVORA_WARNINGS -Wno-dollar-in-identifier-extension)
# clang 14 warns that its coroutine_traits will move out of std::experimental; libc++ 13 has no
# other (web/include/coroutine).
list(APPEND KELVORA_WARNINGS -Wno-deprecated-experimental-coroutine)

# C++ exceptions are caught (CLI11 reports through them, guarded calls keep a frame going).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

function(kelvora_web_library name)
  add_library(${name} INTERFACE)
  target_include_directories(${name} SYSTEM INTERFACE ${ARGN})
endfunction()

kelvora_web_library(web_headers ${KELVORA_WEB_INCLUDE} ${CMAKE_SOURCE_DIR}/web/include)
add_library(glm::glm ALIAS web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS web_headers)
add_library(CLI11::CLI11 ALIAS web_headers)
add_library(CURL::libcurl ALIAS web_headers)
add_library(OpenGL::GL ALIAS web_headers)
add_library(PkgConfig::EPOXY ALIAS web_headers)
add_library(PkgConfig::IMGUI ALIAS web_headers)

# stb's implementations, which the desktop takes from Debian's libstb.
add_library(web_stb STATIC ${CMAKE_SOURCE_DIR}/web/StbImplementations.c)
target_include_directories(web_stb SYSTEM PUBLIC ${KELVORA_WEB_INCLUDE})
add_library(PkgConfig::STB ALIAS web_stb)

# Emscripten's own JavaScript SDL 1 library defines many of the same names (SDL_Init, Mix_Init,
# Mix_LoadWAV_RW...); a name it has would never pull the archive member that defines it, and
# the game would get SDL 1's calls. Whole archives win; what the game does not use is dropped.
kelvora_web_library(web_sdl2 ${KELVORA_WEB_SDL2}/include/SDL2)
# (One -Wl item each: CMake would merge repeated --whole-archive flags and move the archives.)
target_link_libraries(web_sdl2 INTERFACE -Wl,--whole-archive,${KELVORA_WEB_SDL2}/lib/libSDL2.a,--no-whole-archive)
add_library(SDL2::SDL2 ALIAS web_sdl2)
kelvora_web_library(web_sdl2_mixer ${KELVORA_WEB_SDL2_MIXER}/include/SDL2)
target_link_libraries(web_sdl2_mixer INTERFACE
  -Wl,--whole-archive,${KELVORA_WEB_SDL2_MIXER}/lib/libSDL2_mixer.a,--no-whole-archive web_sdl2)
add_library(SDL2_mixer::SDL2_mixer ALIAS web_sdl2_mixer)
kelvora_web_library(web_sqlite ${KELVORA_WEB_SQLITE}/include)
target_link_libraries(web_sqlite INTERFACE ${KELVORA_WEB_SQLITE}/lib/libsqlite3.a)
add_library(SQLite::SQLite3 ALIAS web_sqlite)
add_library(bullet_lib INTERFACE)
target_include_directories(bullet_lib SYSTEM INTERFACE ${KELVORA_WEB_BULLET}/include/bullet)
target_link_libraries(bullet_lib INTERFACE ${KELVORA_WEB_BULLET}/lib/libBulletDynamics.a
  ${KELVORA_WEB_BULLET}/lib/libBulletCollision.a ${KELVORA_WEB_BULLET}/lib/libLinearMath.a)

# A source file with a browser variant under web/<same path> is replaced by it; files that only
# the browser has (web/<layer>/...) are added.
function(kelvora_platform_sources var layer)
  set(result)
  foreach(source ${${var}})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${source})
    if(EXISTS ${CMAKE_SOURCE_DIR}/web/${rel})
      list(APPEND result ${CMAKE_SOURCE_DIR}/web/${rel})
    else()
      list(APPEND result ${source})
    endif()
  endforeach()
  file(GLOB_RECURSE extra CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/${layer}/*.cpp)
  foreach(source ${extra})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/web ${source})
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${rel})
      list(APPEND result ${source})
    endif()
  endforeach()
  set(${var} ${result} PARENT_SCOPE)
endfunction()

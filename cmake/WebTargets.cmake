# The browser's and Node.js's executables of the web build (included from CMakeLists.txt).
#   site/            index.html and all it loads: kelvora.js, .wasm, .data (assets and fonts),
#                    the page's own script, manifest, service worker, icon
#   kelvora-node     the same game under Node.js, with the host's files (NODERAWFS)
# Debian's python has fontTools (python3-fonttools); another python first on PATH may not.
set(WEB_PYTHON /usr/bin/python3)
set(SITE ${CMAKE_BINARY_DIR}/site)
set(STAGE ${CMAKE_BINARY_DIR}/stage)

# The assets as the browser sees them: the repository's, with fonts.json pointing at faces cut
# to the characters of the language table (scripts/web/cut-fonts.py).
file(GLOB_RECURSE ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
add_custom_command(OUTPUT ${STAGE}/stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${STAGE}/assets ${STAGE}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets ${STAGE}/assets
  COMMAND ${WEB_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/web/cut-fonts.py
          --catalog ${CMAKE_SOURCE_DIR}/assets/fonts/fonts.json --lang ${CMAKE_SOURCE_DIR}/assets/lang/Language.txt
          --out ${STAGE}/fonts --catalog-out ${STAGE}/assets/fonts/fonts.json --full-out ${SITE}/fonts
  COMMAND ${CMAKE_COMMAND} -E touch ${STAGE}/stamp
  DEPENDS ${ASSET_FILES} ${CMAKE_SOURCE_DIR}/scripts/web/cut-fonts.py
  COMMENT "Staging the assets and cutting the CJK fonts for the browser")
add_custom_target(web_stage DEPENDS ${STAGE}/stamp)

set(WEB_COMMON_LINK
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=5MB
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFETCH=1 -sFORCE_FILESYSTEM=1
  # SDL's audio wants these JavaScript helpers kept; their names start with '$', which a shell
  # would expand, so they are read from a file.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json
  "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','callMain']")

# The desktop opens SDL2_mixer at run time; the browser links it (web/engine/audio/Mixer.cpp).
target_link_libraries(kelvora PRIVATE SDL2_mixer::SDL2_mixer)
set_target_properties(kelvora PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SITE} SUFFIX .js)
add_dependencies(kelvora web_stage)
target_link_options(kelvora PRIVATE ${WEB_COMMON_LINK} -sENVIRONMENT=web -lidbfs.js -sEXIT_RUNTIME=0
  --pre-js ${CMAKE_SOURCE_DIR}/web/site/kelvora-pre.js
  "SHELL:--preload-file ${STAGE}/assets@/assets"
  "SHELL:--preload-file ${STAGE}/fonts@/fonts")
set_property(TARGET kelvora APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/site/kelvora-pre.js ${STAGE}/stamp)

# The page's own files next to what the linker writes.
file(GLOB SITE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/site/*)
list(FILTER SITE_FILES EXCLUDE REGEX "kelvora-pre\\.js$")
set(SITE_OUTPUTS)
foreach(file ${SITE_FILES})
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${SITE}/${name} COMMAND ${CMAKE_COMMAND} -E copy ${file} ${SITE}/${name} DEPENDS ${file})
  list(APPEND SITE_OUTPUTS ${SITE}/${name})
endforeach()
add_custom_command(OUTPUT ${SITE}/icon-192.png ${SITE}/icon-512.png
  COMMAND ${WEB_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/web/make-icon.py ${SITE}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/web/make-icon.py COMMENT "Drawing the app icon")
add_custom_target(web_site ALL DEPENDS ${SITE_OUTPUTS} ${SITE}/icon-192.png ${SITE}/icon-512.png)

# Node.js: the same objects, the host's file system, one process per run.
add_executable(kelvora_node ${APP_SOURCES})
kelvora_include_root(kelvora_node app)
target_compile_options(kelvora_node PRIVATE ${KELVORA_WARNINGS})
target_compile_definitions(kelvora_node PRIVATE KELVORA_VERSION="${KELVORA_GIT_VERSION}")
target_link_libraries(kelvora_node PRIVATE ${KELVORA_LIBS} kgame CLI11::CLI11 nlohmann_json::nlohmann_json
  SDL2_mixer::SDL2_mixer)
set_target_properties(kelvora_node PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/node OUTPUT_NAME kelvora SUFFIX .js)
target_link_options(kelvora_node PRIVATE ${WEB_COMMON_LINK} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  --pre-js ${CMAKE_SOURCE_DIR}/web/node-pre.js)
set_property(TARGET kelvora_node APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/node-pre.js)
# Node 20's own fetch breaks emscripten 3.1.6's loading of the .wasm file.
file(WRITE ${CMAKE_BINARY_DIR}/kelvora-node
  "#!/bin/sh\nexec node --no-experimental-fetch \"$(dirname \"$0\")/node/kelvora.js\" \"$@\"\n")
file(CHMOD ${CMAKE_BINARY_DIR}/kelvora-node PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
  GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

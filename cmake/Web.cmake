# The browser build (emcmake cmake ... from scripts/build-web): the game, its engine and the SDL
# backend compiled to WebAssembly, linked against the libraries scripts/build-web-deps made from
# Debian's sources. No server, tools, tests or benchmarks here.
set(LUMIGRID_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Prefix holding the WebAssembly builds of SDL2, SDL2_ttf, SDL2_image, SDL2_mixer and freetype")

# Debian's emscripten ships an older libc++: coroutines live under <experimental/coroutine>
# (engine/core/coroutine.h bridges it), and it warns about that on every use.
add_compile_options(-Wno-deprecated-experimental-coroutine -fexceptions)
add_link_options(-fexceptions)

# nlohmann/json is header-only; the emscripten sysroot does not see /usr/include, so only its own
# folder is put on the include path (through a link in the build tree, never a copy).
find_path(LG_NLOHMANN_PARENT nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(NOT LG_NLOHMANN_PARENT)
  message(FATAL_ERROR "nlohmann/json.hpp not found (Debian package nlohmann-json3-dev)")
endif()
set(_lg_json_inc ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${_lg_json_inc})
file(CREATE_LINK ${LG_NLOHMANN_PARENT}/nlohmann ${_lg_json_inc}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${_lg_json_inc})

# No threads in the page (see engine/platform/web/): an empty interface target keeps the targets as on the
# desktop.
add_library(Threads::Threads INTERFACE IMPORTED)

# SDL and friends, static, linked by path: "-lSDL2" would make emcc fetch its own port.
set(_lg_web_libs)
foreach(_lib SDL2_ttf SDL2_image SDL2_mixer SDL2 freetype)
  set(_path ${LUMIGRID_WEB_DEPS}/lib/lib${_lib}.a)
  if(NOT EXISTS ${_path})
    message(FATAL_ERROR "${_path} is missing; scripts/build-web-deps builds it")
  endif()
  list(APPEND _lg_web_libs ${_path})
endforeach()
add_library(lumigrid_web_sdl INTERFACE)
target_include_directories(lumigrid_web_sdl SYSTEM INTERFACE ${LUMIGRID_WEB_DEPS}/include/SDL2
                           ${LUMIGRID_WEB_DEPS}/include)
target_link_libraries(lumigrid_web_sdl INTERFACE ${_lg_web_libs})

set(LUMIGRID_ROOT ${CMAKE_CURRENT_SOURCE_DIR})
set(LUMIGRID_CONTENT_DIR ${CMAKE_CURRENT_SOURCE_DIR}/content)
add_subdirectory(engine)
add_subdirectory(protocol)
add_subdirectory(src)
add_subdirectory(app)

# The cross-build comparison's page side: board codes and their records, run under node with the
# host's file system (tests/web/code_samples_test.mjs compares them with the desktop's).
add_executable(lumigrid-code-samples ${LUMIGRID_ROOT}/tools/code_samples/main.cpp)
target_link_libraries(lumigrid-code-samples PRIVATE lumigrid_game)
target_link_options(lumigrid-code-samples PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  # One file, the module inside it: node 20 has a fetch of its own that this emscripten would
  # wrongly use to load a .wasm beside it.
  -sSINGLE_FILE=1)
set_target_properties(lumigrid-code-samples PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} SUFFIX ".js")

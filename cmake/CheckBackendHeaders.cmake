# SDL, curl, sqlite, libpq and emscripten may only be included from their backend folders.
file(GLOB_RECURSE _lg_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/engine/*.h ${CMAKE_CURRENT_SOURCE_DIR}/engine/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/*.h ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/app/*.h ${CMAKE_CURRENT_SOURCE_DIR}/app/*.cpp)
foreach(_f IN LISTS _lg_sources)
  if(_f MATCHES "/engine/platform/(sdl|curl|system|web)/")
    continue()
  endif()
  file(STRINGS ${_f} _hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL2?/|SDL[_.]|curl/|sqlite3|libpq-fe|emscripten)")
  if(_hits)
    message(FATAL_ERROR "${_f} includes a backend header (${_hits}); keep SDL, curl, sqlite, libpq and emscripten under engine/platform/<backend>/ or server/")
  endif()
endforeach()

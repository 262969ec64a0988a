# Each layer may include only the layers below it:
#   engine/    nothing of the project outside engine/
#   src/       engine/ and protocol/ (never app/, tools/ or server/)
#   server/    engine/ and protocol/ (never src/, app/ or tools/)
#   protocol/  the standard library only: the wire names both the game and the server include
# app/, tools/, tests/ and bench/ sit on top and may include what they need.
# A wrong include fails the configure here, before anything is built on it.
function(_lg_check_layer layer)
  set(_forbidden ${ARGN})
  list(JOIN _forbidden "|" _alternatives)
  list(JOIN _forbidden ", " _names)
  file(GLOB_RECURSE _files CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/${layer}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/${layer}/*.hpp
    ${CMAKE_CURRENT_SOURCE_DIR}/${layer}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${layer}/*.cc)
  foreach(_f IN LISTS _files)
    file(STRINGS ${_f} _hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](\\.\\./)*(${_alternatives})/")
    if(_hits)
      file(RELATIVE_PATH _rel ${CMAKE_CURRENT_SOURCE_DIR} ${_f})
      message(FATAL_ERROR "${_rel} includes ${_hits}: ${layer}/ may not include from ${_names}. "
        "Move the shared part down a layer (wire names go to protocol/) or hand it over through a callback.")
    endif()
  endforeach()
endfunction()

_lg_check_layer(engine src app server tools protocol)
_lg_check_layer(src app tools server)
_lg_check_layer(server src app tools)
_lg_check_layer(protocol engine src app server tools)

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

# Inside a layer the folders follow one declared order, lowest first; a folder may include only
# itself and the folders before it. Folders named together ("ads,social") are peers and include
# neither the other. A lower folder that must reach a higher one takes a callback or an interface.
# A folder the order does not name fails too, so a new one is placed on purpose.
function(_lg_check_folder_order layer)
  set(_ranks ${ARGN})
  set(_known)
  foreach(_rank IN LISTS _ranks)
    string(REPLACE "," ";" _members "${_rank}")
    list(APPEND _known ${_members})
  endforeach()
  file(GLOB _entries LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${layer}/*)
  foreach(_e IN LISTS _entries)
    if(IS_DIRECTORY ${_e})
      get_filename_component(_name ${_e} NAME)
      if(NOT _name IN_LIST _known)
        message(FATAL_ERROR "${layer}/${_name}/ has no place in the folder order of ${layer}/: "
          "name it in cmake/CheckLayerDirections.cmake, above what it includes.")
      endif()
    endif()
  endforeach()
  list(LENGTH _ranks _count)
  math(EXPR _last "${_count} - 1")
  foreach(_i RANGE ${_last})
    list(GET _ranks ${_i} _rank)
    string(REPLACE "," ";" _members "${_rank}")
    foreach(_folder IN LISTS _members)
      # Everything not below: the peers and every later rank.
      set(_higher)
      foreach(_j RANGE ${_i} ${_last})
        list(GET _ranks ${_j} _other)
        string(REPLACE "," ";" _others "${_other}")
        list(APPEND _higher ${_others})
      endforeach()
      list(REMOVE_ITEM _higher ${_folder})
      if(NOT _higher OR NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${layer}/${_folder})
        continue()
      endif()
      list(JOIN _higher "|" _alternatives)
      file(GLOB_RECURSE _files CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/${layer}/${_folder}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/${layer}/${_folder}/*.cpp)
      foreach(_f IN LISTS _files)
        file(STRINGS ${_f} _hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]${layer}/(${_alternatives})/")
        if(_hits)
          file(RELATIVE_PATH _rel ${CMAKE_CURRENT_SOURCE_DIR} ${_f})
          list(JOIN _ranks " < " _order)
          message(FATAL_ERROR "${_rel} includes ${_hits}: ${layer}/${_folder}/ may include only the "
            "folders before it in the order ${_order}. Hand the call up through a callback or an "
            "interface, or move the file where it belongs.")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

# The object model at the bottom; the UI toolkit over it; the platform backends draw and play both.
_lg_check_folder_order(engine core audio ui platform)
# The game's subsystems: plain parts at the bottom (rules is the place of engine-free rule
# classes), the game manager over what it runs, the screens that show it above that.
_lg_check_folder_order(src support board persistence rules common online social audio ui
  playfield theme game screens ads)

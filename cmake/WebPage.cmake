# The game as a page (included from app/ in the browser build): lumigrid.js + lumigrid.wasm +
# lumigrid.data (content/ and the fonts it names, at the paths the game reads them from) and our
# index.html, all in LUMIGRID_WEB_OUT.
set(LUMIGRID_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Folder the ready-to-serve page is written to")
set(_web_dir ${LUMIGRID_ROOT}/engine/platform/web)

add_executable(lumigrid ${LUMIGRID_ROOT}/app/web_main.cpp)
target_link_libraries(lumigrid PRIVATE lumigrid_app)
# The content folder is packed at /content of the page's file system.
target_compile_definitions(lumigrid PRIVATE LUMIGRID_CONTENT_DIR="/content")
set_target_properties(lumigrid PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${LUMIGRID_WEB_OUT} SUFFIX ".js")

# Files packed into lumigrid.data: the content folder, and each font game.json names by an
# absolute path (Debian's fonts), at that same path.
# (SHELL: keeps each "--preload-file X" pair whole; CMake would fold repeated flags into one.)
set(_preload "SHELL:--preload-file ${LUMIGRID_CONTENT_DIR}@/content")
file(READ ${LUMIGRID_CONTENT_DIR}/game.json _game_json)
string(JSON _fonts ERROR_VARIABLE _no_fonts GET "${_game_json}" fonts)
set(_font_files)
if(NOT _no_fonts)
  string(JSON _n LENGTH "${_fonts}")
  if(_n GREATER 0)
    math(EXPR _last "${_n} - 1")
    foreach(_i RANGE ${_last})
      string(JSON _name MEMBER "${_fonts}" ${_i})
      string(JSON _path GET "${_fonts}" ${_name})
      if(IS_ABSOLUTE "${_path}")
        if(NOT EXISTS "${_path}")
          message(FATAL_ERROR "font '${_name}' (${_path}) named in content/game.json is not installed")
        endif()
        list(APPEND _preload "SHELL:--preload-file ${_path}@${_path}")
        list(APPEND _font_files "${_path}")
      endif()
    endforeach()
  endif()
endif()
# Each other language's word lists and levels are a package of their own (lumigrid-de.data and
# its loader lumigrid-de.js), fetched when the player chooses the language: the first visit
# downloads English only. The tables of texts stay in lumigrid.data (they are small).
string(JSON _languages ERROR_VARIABLE _no_languages GET "${_game_json}" languages)
set(_language_packages)
if(NOT _no_languages)
  string(JSON _n LENGTH "${_languages}")
  math(EXPR _last "${_n} - 1")
  foreach(_i RANGE ${_last})
    string(JSON _code MEMBER "${_languages}" ${_i})
    if(NOT _code MATCHES "^[a-z][a-z]$")
      continue()  # the "about" note
    endif()
    set(_parts)
    foreach(_dir levels/${_code} words/${_code})
      if(EXISTS ${LUMIGRID_CONTENT_DIR}/${_dir})
        list(APPEND _preload "SHELL:--exclude-file ${LUMIGRID_CONTENT_DIR}/${_dir}")
        list(APPEND _parts ${LUMIGRID_CONTENT_DIR}/${_dir}@/content/${_dir})
      endif()
    endforeach()
    if(_parts)
      file(GLOB_RECURSE _package_files CONFIGURE_DEPENDS ${LUMIGRID_CONTENT_DIR}/levels/${_code}/*
           ${LUMIGRID_CONTENT_DIR}/words/${_code}/*)
      add_custom_command(OUTPUT ${LUMIGRID_WEB_OUT}/lumigrid-${_code}.data ${LUMIGRID_WEB_OUT}/lumigrid-${_code}.js
        COMMAND ${CMAKE_COMMAND} -E make_directory ${LUMIGRID_WEB_OUT}
        COMMAND python3 ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py ${LUMIGRID_WEB_OUT}/lumigrid-${_code}.data
                --preload ${_parts} --js-output=${LUMIGRID_WEB_OUT}/lumigrid-${_code}.js --no-node
        DEPENDS ${_package_files}
        COMMENT "Packing the ${_code} word lists and levels for the page")
      list(APPEND _language_packages ${LUMIGRID_WEB_OUT}/lumigrid-${_code}.data)
    endif()
  endforeach()
endif()
if(_language_packages)
  add_custom_target(lumigrid_language_packages ALL DEPENDS ${_language_packages})
  add_dependencies(lumigrid lumigrid_language_packages)
endif()
file(GLOB_RECURSE _content_files CONFIGURE_DEPENDS ${LUMIGRID_CONTENT_DIR}/*)

target_link_options(lumigrid PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sFETCH=1 -lidbfs.js -sFORCE_FILESYSTEM=1
  # SDL's audio and timer code call these; a file keeps the "$" names away from the shell.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_web_dir}/library_funcs.json"
  -sEXPORTED_RUNTIME_METHODS=['FS','ccall','UTF8ToString']
  "SHELL:--pre-js ${_web_dir}/web_page.js"
  "SHELL:--js-library ${_web_dir}/web_library.js"
  ${_preload})
file(GLOB _page_files CONFIGURE_DEPENDS ${LUMIGRID_ROOT}/app/web/*)
set_property(TARGET lumigrid APPEND PROPERTY LINK_DEPENDS ${_web_dir}/web_page.js ${_web_dir}/web_library.js
  ${_page_files} ${_content_files} ${_font_files})
# The page's own files (index.html, page.js, the service worker, the manifest and icons) are put
# beside the game with content-hashed names by scripts/pack-web, which make web runs next.

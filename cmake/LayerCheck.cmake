# Checks the includes of one library's sources against the folders it may use, so that the build
# rejects an include against the layers. Run in script mode:
#   cmake -DMODULE=items -DALLOWED="core;hud;player" -DROOT=src -DFILES="a.cpp;b.h" -DSTAMP=x -P LayerCheck.cmake
# A file may include its own folder, the engine, and src/<folder> for the folders in ALLOWED; the
# engine (ROOT=engine) may include no game or front-end header at all; the front ends, tools and
# benchmarks (ROOT=app) may use every layer; nobody outside an engine module includes its backend.
set(errors "")
foreach(file ${FILES})
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    if(NOT line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(target "${CMAKE_MATCH_1}")
    # A backend kept in a module's subfolder (engine/render/gl, engine/physics/bullet) is that module's
    # own; the navigation bake is a build-tool library with public headers.
    if(target MATCHES "^engine/([^/]+)/([^/]+)/" AND NOT CMAKE_MATCH_2 STREQUAL "bake")
      set(owner "${CMAKE_MATCH_1}")
      if(NOT (ROOT STREQUAL "engine" AND MODULE STREQUAL owner))
        string(APPEND errors "${file}: includes ${target}: a private backend header of engine/${owner}\n")
      endif()
    endif()
    if(ROOT STREQUAL "engine")
      if(target MATCHES "^(src|app|tools)/")
        string(APPEND errors "${file}: includes ${target}: the engine knows no game\n")
      endif()
    elseif(ROOT STREQUAL "app")
      # front ends, tools and benchmarks sit on top of everything
    elseif(target MATCHES "^src/([^/]+)/")
      set(folder "${CMAKE_MATCH_1}")
      if(NOT folder STREQUAL MODULE)
        list(FIND ALLOWED "${folder}" found)
        if(found EQUAL -1)
          string(APPEND errors "${file}: includes ${target}: src/${MODULE} may not use src/${folder} (allowed: ${ALLOWED})\n")
        endif()
      endif()
    elseif(target MATCHES "^(app|tools)/")
      string(APPEND errors "${file}: includes ${target}: the game knows no front end or tool\n")
    endif()
  endforeach()
endforeach()
if(errors)
  message(FATAL_ERROR "Include against the layers:\n${errors}")
endif()
file(WRITE "${STAMP}" "ok\n")

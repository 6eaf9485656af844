# One static library per engine folder: engine_<name>, with every .cpp of the folder.
# Usage inside engine/<name>/CMakeLists.txt:  morlatch_engine_module(<name> [SUBDIRS dir...] DEPS engine_core ...)
# SUBDIRS adds the .cpp files of private subfolders (a backend kept out of the public headers).
function(morlatch_engine_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;SUBDIRS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(sub ${ARG_SUBDIRS})
    file(GLOB sub_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
    file(GLOB sub_headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.h)
    list(APPEND sources ${sub_sources})
    list(APPEND headers ${sub_headers})
  endforeach()
  if(NOT sources)
    # A folder of headers only (or one being started) still configures.
    add_library(engine_${name} INTERFACE)
    target_link_libraries(engine_${name} INTERFACE ${ARG_DEPS})
    set_property(GLOBAL APPEND PROPERTY MORLATCH_ENGINE_MODULES engine_${name})
    return()
  endif()
  add_library(engine_${name} STATIC ${sources})
  target_link_libraries(engine_${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY MORLATCH_ENGINE_MODULES engine_${name})
  morlatch_layer_check(engine_${name} engine ${name} "" ${sources} ${headers})
endfunction()

# One static library per game folder: game_<name>. DEPS names the other game libraries it may use
# (game_core, game_hud ...) and the engine; its sources may include only those folders (checked).
function(morlatch_game_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(allowed "")
  foreach(dep ${ARG_DEPS})
    if(dep MATCHES "^game_(.+)$")
      list(APPEND allowed ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(NOT sources)
    add_library(game_${name} INTERFACE)
    target_link_libraries(game_${name} INTERFACE ${ARG_DEPS})
    set_property(GLOBAL APPEND PROPERTY MORLATCH_GAME_MODULES game_${name})
    return()
  endif()
  add_library(game_${name} STATIC ${sources})
  target_link_libraries(game_${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY MORLATCH_GAME_MODULES game_${name})
  morlatch_layer_check(game_${name} src ${name} "${allowed}" ${sources} ${headers})
endfunction()

# Runs cmake/LayerCheck.cmake over a library's files before the library builds.
function(morlatch_layer_check target root module allowed)
  set(files ${ARGN})
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.layers.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DMODULE=${module} "-DALLOWED=${allowed}" -DROOT=${root} "-DFILES=${files}"
            -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/LayerCheck.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/LayerCheck.cmake
    COMMENT "Checking the includes of ${target} against the layers" VERBATIM)
  add_custom_target(${target}_layers DEPENDS ${stamp})
  add_dependencies(${target} ${target}_layers)
endfunction()

# The front ends, tools, benchmarks and tests may use every layer but no engine module's backend.
function(morlatch_layer_check_top)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/app/*.cpp ${PROJECT_SOURCE_DIR}/app/*.h
       ${PROJECT_SOURCE_DIR}/bench/*.cpp ${PROJECT_SOURCE_DIR}/tools/*.cpp ${PROJECT_SOURCE_DIR}/tools/*.h
       ${PROJECT_SOURCE_DIR}/tests/*.cpp ${PROJECT_SOURCE_DIR}/tests/*.h)
  set(stamp ${CMAKE_BINARY_DIR}/frontends.layers.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DMODULE=app -DALLOWED= -DROOT=app "-DFILES=${files}" -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/LayerCheck.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/LayerCheck.cmake
    COMMENT "Checking the includes of the front ends, tools, benchmarks and tests" VERBATIM)
  add_custom_target(frontends_layers ALL DEPENDS ${stamp})
endfunction()

# One static library per engine folder: engine_<name>, with every .cpp of the folder.
# Usage inside engine/<name>/CMakeLists.txt:  morlatch_engine_module(<name> DEPS engine_core ...)
function(morlatch_engine_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(engine_${name} STATIC ${sources})
  target_link_libraries(engine_${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY MORLATCH_ENGINE_MODULES engine_${name})
endfunction()

# One static library per game folder: game_<name>.
function(morlatch_game_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(game_${name} STATIC ${sources})
  target_link_libraries(game_${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY MORLATCH_GAME_MODULES game_${name})
endfunction()

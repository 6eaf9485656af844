# Plays one scenario script twice through morlatch-headless and checks:
#   - the exit code is the one the script's "# exit: N" comment names (0 when none);
#   - every "# output: TEXT" comment's TEXT appears in the output;
#   - both runs printed byte-identical output (same seed, same script);
#   - no sound group or playlist was missing from the sound bank (the game and its bank must agree).
# Usage: cmake -DPROGRAM=<morlatch-headless> -DSCRIPT=<file.txt> [-DEXTRA=--screen|1688x780] -P RunScenario.cmake
# (EXTRA: more options for the program, separated by |)
file(READ ${SCRIPT} text)
set(extra)
if(DEFINED EXTRA)
  string(REPLACE "|" ";" extra "${EXTRA}")
endif()
set(expected_exit 0)
if(text MATCHES "(^|\n)# exit: *([0-9]+)")
  set(expected_exit ${CMAKE_MATCH_2})
endif()
string(REGEX MATCHALL "(^|\n)# output: [^\n]*" output_lines "${text}")

foreach(run 1 2)
  execute_process(COMMAND ${PROGRAM} ${extra} --script ${SCRIPT} RESULT_VARIABLE code OUTPUT_VARIABLE out${run}
                  ERROR_VARIABLE err)
  message("${out${run}}${err}")
  if(NOT code STREQUAL expected_exit)
    message(FATAL_ERROR "run ${run}: exit code ${code}, expected ${expected_exit}")
  endif()
endforeach()

foreach(line ${output_lines})
  string(REGEX REPLACE "^\n?# output: " "" wanted "${line}")
  string(FIND "${out1}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the output lacks: ${wanted}")
  endif()
endforeach()

foreach(missing "Sound group not found: " "Playlist not found: " "Sound bus not found: ")
  string(FIND "${out1}" "${missing}" at)
  if(NOT at EQUAL -1)
    string(SUBSTRING "${out1}" ${at} 120 excerpt)
    string(REGEX REPLACE "\n.*" "" excerpt "${excerpt}")
    message(FATAL_ERROR "the game played a sound the bank lacks: ${excerpt}")
  endif()
endforeach()

if(NOT out1 STREQUAL out2)
  message(FATAL_ERROR "two runs of the same script printed different output")
endif()

# Builds a content folder where each kind of file is a FIFO, a link to /dev/zero or over its loader's cap,
# runs PROGRAM (morlatch-validate) on it and checks that it ends, fails, and names every one of them.
# A loader that opened a pipe would wait for a writer forever; one that read /dev/zero would never stop.
# Then the same with every file nested 100,000 levels deep: whatever walks such a value recursively (a
# message writing it back out) overflows the stack.
set(content ${WORK}/content)

foreach(dir scenes prefabs sounds localization animation/clips animation/animators render tables ui nav)
  file(MAKE_DIRECTORY ${content}/${dir})
endforeach()

set(fifos scenes/index.json scenes/Pipe.json prefabs/Pipe.json sounds/Pipe.json animation/clips/Pipe.json
          render/materials.json tables/layers.json tables/links.json ui/sprites.json nav/Pipe.nav.json)
set(devices localization/Zero.json animation/animators/Zero.json render/quality.json tables/map_names.json
            prefabs/Zero.json)
foreach(name ${fifos})
  execute_process(COMMAND mkfifo ${content}/${name} RESULT_VARIABLE made)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "cannot make the FIFO ${name}")
  endif()
endforeach()
foreach(name ${devices})
  file(CREATE_LINK /dev/zero ${content}/${name} SYMBOLIC)
endforeach()
# A well-formed scene one megabyte over the 8 MB cap of scene files.
string(REPEAT "x" 1048576 megabyte)
file(WRITE ${content}/scenes/Huge.json "{\"_comment\": \"")
foreach(i RANGE 8)
  file(APPEND ${content}/scenes/Huge.json "${megabyte}")
endforeach()
file(APPEND ${content}/scenes/Huge.json "\", \"objects\": []}")

execute_process(COMMAND ${PROGRAM} --content ${content} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err
                TIMEOUT 120)
message("${out}${err}")
if(NOT code STREQUAL "1")
  message(FATAL_ERROR "exit code ${code}, expected 1")
endif()

set(fifo "is not a regular file (a FIFO)")
set(device "is not a regular file (a character device)")
set(expected
  "scenes/index.json: ${fifo}"
  "scenes/Pipe.json: ${fifo}"
  "(prefabs/Pipe.json): ${fifo}"
  "(prefabs/Zero.json): ${device}"
  "sounds/Pipe.json: ${fifo}"
  "localization/Zero.json ${device}"
  "animation/clips/Pipe.json: ${fifo}"
  "animation/animators/Zero.json: ${device}"
  "render/materials.json: ${fifo}"
  "render/quality.json: ${device}"
  "tables/layers.json: ${fifo}"
  "tables/links.json: ${fifo}"
  "tables/map_names.json: ${device}"
  "ui/sprites.json: ${fifo}"
  "nav/Pipe.nav.json is malformed: ${fifo}"
  "scenes/Huge.json: is too large: 9437215 bytes, the limit is 8388608")
foreach(wanted ${expected})
  string(FIND "${out}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the output lacks: ${wanted}")
  endif()
endforeach()

# ---- nested 100,000 deep ----
set(deep ${WORK}/deep)
string(REPEAT "[" 100000 open)
string(REPEAT "]" 100000 close)
set(deep_files scenes/index.json scenes/Deep.json prefabs/Deep.json sounds/Deep.json localization/Deep.json
               animation/clips/Deep.json animation/animators/Deep.json render/materials.json render/quality.json
               tables/layers.json tables/links.json tables/map_names.json nav/Deep.nav.json)
foreach(name ${deep_files})
  file(WRITE ${deep}/${name} "{\"deep\": ${open}${close}}")
endforeach()
# Where each table would write the bad value into its message.
file(WRITE ${deep}/ui/sprites.json "{\"sprites\": {\"gun\": {\"shape\": ${open}${close}}}}")
file(WRITE ${deep}/localization/Terms.json "{\"terms\": {\"deep\": {\"English\": ${open}${close}}}}")
file(WRITE ${deep}/render/materials.json "{\"materials\": {\"wall\": {\"color\": ${open}${close}}}}")
list(APPEND deep_files ui/sprites.json localization/Terms.json)

execute_process(COMMAND ${PROGRAM} --content ${deep} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err
                TIMEOUT 120)
string(LENGTH "${out}" length)
message("${out}${err}")
if(NOT code STREQUAL "1")
  message(FATAL_ERROR "deep files: exit code ${code}, expected 1")
endif()
if(length GREATER 20000)
  message(FATAL_ERROR "deep files: ${length} characters of output; a message wrote a whole value out")
endif()
foreach(name ${deep_files})
  string(FIND "${out}" "${name}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "deep files: the output does not name ${name}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})

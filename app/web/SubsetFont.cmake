# Cuts the Chinese face down to the characters the game can show: every character of the content
# files (translations, scenes) plus ASCII and CJK punctuation. Run by app/web/CMakeLists.txt:
#   cmake -DPYFTSUBSET=... -DFONT=... -DOUTPUT=... -DCONTENT=<content folder> -P SubsetFont.cmake
file(GLOB_RECURSE files ${CONTENT}/*.json)
set(text " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~")
foreach(f ${files})
  file(READ ${f} content)
  string(APPEND text "${content}")
endforeach()
set(chars ${OUTPUT}.chars.txt)
file(WRITE ${chars} "${text}")
execute_process(
  COMMAND ${PYFTSUBSET} ${FONT} --font-number=0 --text-file=${chars} --unicodes=U+3000-303F,U+FF00-FFEF
          --no-hinting --layout-features=* --output-file=${OUTPUT}
  RESULT_VARIABLE result ERROR_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "pyftsubset could not cut ${FONT}")
endif()

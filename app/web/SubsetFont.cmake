# Cuts every face the page packs down to the characters the game can show, from one character list:
# every character of the content files (translations, scenes, prefabs, tables), JSON \u escapes
# included, plus printable ASCII (numbers and text the code composes), the letters of the game's
# alphabets (Latin-1 and French's Œ œ Ÿ, the Russian alphabet: a translation the remote configuration
# replaces at run time may use any of them), common punctuation and CJK punctuation. Characters a face
# lacks (CJK in DejaVu) are simply not there. Run by app/web/CMakeLists.txt:
#   cmake -DPYFTSUBSET=... "-DFONTS=a.ttf|b.ttc" -DOUTPUT_DIR=<folder> -DCONTENT=<content folder> -P SubsetFont.cmake
# writes OUTPUT_DIR/<file name of each face>, under the name the renderer looks for.
file(GLOB_RECURSE files ${CONTENT}/*.json)
set(text " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~")
set(unicodes U+00A0-00FF U+0152-0153 U+0178 U+0401 U+0410-044F U+0451 U+2010-2027 U+2030-203A U+20AC
             U+3000-303F U+FF00-FFEF)
foreach(f ${files})
  file(READ ${f} content)
  string(APPEND text "${content}")
  string(REGEX MATCHALL "\\\\u[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]" escapes "${content}")
  foreach(escape ${escapes})
    string(SUBSTRING "${escape}" 2 4 code)
    list(APPEND unicodes U+${code})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES unicodes)
string(REPLACE ";" "," unicodes "${unicodes}")

file(MAKE_DIRECTORY ${OUTPUT_DIR})
set(chars ${OUTPUT_DIR}/characters.txt)
file(WRITE ${chars} "${text}")
string(REPLACE "|" ";" fonts "${FONTS}")
foreach(font ${fonts})
  get_filename_component(name ${font} NAME)
  execute_process(
    COMMAND ${PYFTSUBSET} ${font} --font-number=0 --text-file=${chars} --unicodes=${unicodes}
            --no-hinting --layout-features=* --output-file=${OUTPUT_DIR}/${name}
    RESULT_VARIABLE result ERROR_VARIABLE problem)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "pyftsubset could not cut ${font}: ${problem}")
  endif()
endforeach()

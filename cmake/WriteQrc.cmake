# Script: writes the resource list QRC for all files below FOLDER.

file(GLOB_RECURSE files RELATIVE "${FOLDER}" "${FOLDER}/*")
list(REMOVE_ITEM files CMakeLists.txt)

set(entries "")
foreach(file IN LISTS files)
    string(APPEND entries "  <file alias=\"${file}\">${FOLDER}/${file}</file>\n")
endforeach()
file(WRITE "${QRC}" "<RCC><qresource prefix=\"/\">\n${entries}</qresource></RCC>\n")

# Copies the page's static files and the icon into OUT, beside the compiled core, and writes the
# service worker from its template: the list of every file and a cache name made from their
# contents, so that a changed page replaces the cached one.
# Usage: cmake -DPAGE_SOURCES=a|b|... -DICON=... -DOUT=... -P stage_page.cmake
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" sources "${PAGE_SOURCES}")
set(template "")
foreach(source ${sources})
    get_filename_component(name "${source}" NAME)
    if(name STREQUAL "sw.js")
        set(template "${source}")
    else()
        file(COPY_FILE "${source}" "${OUT}/${name}" ONLY_IF_DIFFERENT)
    endif()
endforeach()
file(COPY_FILE "${ICON}" "${OUT}/zoruravuv.png" ONLY_IF_DIFFERENT)

file(GLOB files RELATIVE "${OUT}" "${OUT}/*")
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(digests "")
set(list_text "")
foreach(file ${files})
    file(SHA256 "${OUT}/${file}" digest)
    string(APPEND digests "${file} ${digest}\n")
    string(APPEND list_text "    \"./${file}\",\n")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 version)
file(READ "${template}" text)
string(REPLACE "@CACHE_VERSION@" "${version}" text "${text}")
string(REPLACE "@PAGE_FILES@" "    \"./\",\n${list_text}" text "${text}")
file(WRITE "${OUT}/sw.js" "${text}")

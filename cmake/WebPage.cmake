# The page's program (host/web/) and the browser tests' programs, written into
# BW_WEB_OUTPUT_DIR: the program (blazewing.js, blazewing.wasm), the content of a desktop build
# (BW_WEB_CONTENT_DIR) in packs the page writes under /content (packs.json, packs/), and the
# page with its service worker, manifest and icons (tools/webpack/pack.py).

set(BW_WEB_CONTENT_DIR "" CACHE PATH "The content folder a desktop build made (build-web/native/content)")
set(BW_WEB_OUTPUT_DIR "${PROJECT_BINARY_DIR}/page" CACHE PATH "Where the page is written")
if(NOT IS_DIRECTORY "${BW_WEB_CONTENT_DIR}")
    message(FATAL_ERROR "BW_WEB_CONTENT_DIR='${BW_WEB_CONTENT_DIR}' is not a content folder: build with scripts/web.sh")
endif()
set(BW_WEB_ICONS_DIR "" CACHE PATH "Where artgen drew the page's icons (its appicons group)")
set(BW_WEB_OPTIPNG "" CACHE FILEPATH "optipng, for the lossless recompression of the packed pictures (empty: none)")
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Functions of the browser's runtime that SDL's audio calls; a response file keeps the "$"
# of their names away from the shell.
set(BW_WEB_LIBRARY_FUNCS ${PROJECT_BINARY_DIR}/web-library-funcs.json)
file(WRITE ${BW_WEB_LIBRARY_FUNCS} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

set(BW_WEB_LINK_OPTIONS
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=5242880
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sFETCH=1
    "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${BW_WEB_LIBRARY_FUNCS}")

file(GLOB BW_WEB_HOST_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/host/web/*.cpp)
add_executable(blazewing ${BW_WEB_HOST_SOURCES})
target_link_libraries(blazewing PRIVATE bw_host)
target_link_options(blazewing PRIVATE ${BW_WEB_LINK_OPTIONS})
set_target_properties(blazewing PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${BW_WEB_OUTPUT_DIR})
# Packing follows every link and every content change (the desktop build may have redrawn it).
add_custom_target(blazewing_page ALL
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/webpack/pack.py
            --content ${BW_WEB_CONTENT_DIR} --out ${BW_WEB_OUTPUT_DIR} --work ${PROJECT_BINARY_DIR}/packing
            --page ${PROJECT_SOURCE_DIR}/host/web --icons ${BW_WEB_ICONS_DIR} --version ${PROJECT_VERSION}
            --optipng "${BW_WEB_OPTIPNG}" --jobs 6
    DEPENDS blazewing
    VERBATIM)

# The conversions' table (tests/web/charconv_table.cpp), run in node by the browser tests.
add_executable(charconv_table ${PROJECT_SOURCE_DIR}/tests/web/charconv_table.cpp)
target_include_directories(charconv_table PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(charconv_table PRIVATE bw_engine)
set_target_properties(charconv_table PROPERTIES SUFFIX ".js")

# The HTTP client's probe page (tests/web/http_probe.*), served from BW_WEB_OUTPUT_DIR/probe.
add_executable(http_probe ${PROJECT_SOURCE_DIR}/tests/web/http_probe.cpp)
target_link_libraries(http_probe PRIVATE bw_engine)
target_link_options(http_probe PRIVATE -sALLOW_MEMORY_GROWTH=1 -sFETCH=1)
set_target_properties(http_probe PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${BW_WEB_OUTPUT_DIR}/probe)
add_custom_command(TARGET http_probe POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/tests/web/http_probe.html
            ${BW_WEB_OUTPUT_DIR}/probe/http_probe.html
    VERBATIM)

# The libraries of the browser build, built for it by scripts/web.sh into BW_WEB_PREFIX, under
# the target names the desktop build finds them by. There is no libcurl (HTTP goes through the
# browser's fetch) and no thread library (background jobs run where they are handed off).

set(BW_WEB_PREFIX "" CACHE PATH "Where scripts/web.sh installed SDL2, its libraries, FreeType, zlib and RapidJSON")
if(NOT EXISTS "${BW_WEB_PREFIX}/lib/libSDL2.a")
    message(FATAL_ERROR "No browser libraries in BW_WEB_PREFIX='${BW_WEB_PREFIX}': build with scripts/web.sh")
endif()

set(BW_PLATFORM_EXCLUDE "/engine/net/curl/")
set(BW_BUILD_JNI OFF CACHE BOOL "" FORCE)

# Exceptions stay off as in the library; the code that could meet one (a thread that cannot
# be started) does not start threads here.
add_compile_options(-sUSE_SDL=0)
# Clang's diagnostics that GCC (the desktop build's compiler) does not make: overloads of
# init() beside the engine's virtual one, RapidJSON's iterator comparisons under C++20, char
# table indices and captures kept for clarity.
add_compile_options(-Wno-overloaded-virtual -Wno-ambiguous-reversed-operator -Wno-char-subscripts
                    -Wno-unused-lambda-capture)
add_link_options(-sUSE_SDL=0)

add_library(bw_web_sdl2 INTERFACE)
target_include_directories(bw_web_sdl2 SYSTEM INTERFACE ${BW_WEB_PREFIX}/include ${BW_WEB_PREFIX}/include/SDL2)
target_link_libraries(bw_web_sdl2 INTERFACE
    ${BW_WEB_PREFIX}/lib/libSDL2_mixer.a ${BW_WEB_PREFIX}/lib/libSDL2_ttf.a
    ${BW_WEB_PREFIX}/lib/libSDL2_image.a ${BW_WEB_PREFIX}/lib/libfreetype.a
    ${BW_WEB_PREFIX}/lib/libSDL2.a ${BW_WEB_PREFIX}/lib/libz.a)
add_library(PkgConfig::SDL2 ALIAS bw_web_sdl2)

add_library(bw_web_zlib INTERFACE)
target_include_directories(bw_web_zlib SYSTEM INTERFACE ${BW_WEB_PREFIX}/include)
target_link_libraries(bw_web_zlib INTERFACE ${BW_WEB_PREFIX}/lib/libz.a)
add_library(ZLIB::ZLIB ALIAS bw_web_zlib)

add_library(bw_web_none INTERFACE)
add_library(CURL::libcurl ALIAS bw_web_none)
add_library(Threads::Threads ALIAS bw_web_none)

set(RAPIDJSON_INCLUDE_DIRS ${BW_WEB_PREFIX}/include)

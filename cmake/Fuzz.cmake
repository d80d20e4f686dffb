# Fuzz targets (fuzz/). The entry points are a library that the corpus replay test links in
# every build; the libFuzzer programs are made only when the compiler can link with
# -fsanitize=fuzzer (Debian: clang with libclang-rt-14-dev). fuzz/run.sh configures such a
# build with BW_FUZZ=ON, which also instruments the game and engine for coverage.

option(BW_FUZZ "Instrument everything for libFuzzer and build the fuzzers (clang)" OFF)

include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS "-fsanitize=fuzzer")
check_cxx_source_compiles([[
#include <cstddef>
#include <cstdint>
extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }
]] BW_HAVE_LIBFUZZER)
unset(CMAKE_REQUIRED_FLAGS)
if(BW_FUZZ AND NOT BW_HAVE_LIBFUZZER)
    message(FATAL_ERROR "BW_FUZZ needs a compiler that links with -fsanitize=fuzzer (clang)")
endif()
# The entry points serve the replay test and the fuzzers; a build with neither skips them.
if(NOT BW_BUILD_TESTS AND NOT BW_HAVE_LIBFUZZER)
    return()
endif()

# pugixml is the reference the property-list reader is compared with; nothing else uses it.
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)

file(GLOB BW_FUZZ_TARGET_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/targets/*.cpp)
add_library(bw_fuzz_targets STATIC ${BW_FUZZ_TARGET_SOURCES})
target_include_directories(bw_fuzz_targets PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(bw_fuzz_targets PUBLIC bw_game PRIVATE PkgConfig::PUGIXML)
# The battle target flies the built content's levels.
target_compile_definitions(bw_fuzz_targets PRIVATE BW_CONTENT_DIR="${BW_CONTENT_DIR}")

if(TARGET fuzz_replay_test)
    target_link_libraries(fuzz_replay_test PRIVATE bw_fuzz_targets)
    target_compile_definitions(fuzz_replay_test PRIVATE BW_FUZZ_DIR="${PROJECT_SOURCE_DIR}/fuzz")
endif()

if(NOT BW_HAVE_LIBFUZZER)
    return()
endif()

set(BW_FUZZ_PROGRAMS
    plist_fuzz:plistReader layout_fuzz:layoutLoader json_fuzz:jsonWrapper
    save_fuzz:saveLoader reply_fuzz:registrationReply updatelist_fuzz:updateList
    recording_fuzz:recordingReader battle_fuzz:battleFromTables)
foreach(pair ${BW_FUZZ_PROGRAMS})
    string(REPLACE ":" ";" pair ${pair})
    list(GET pair 0 program)
    list(GET pair 1 entry)
    add_executable(${program} ${PROJECT_SOURCE_DIR}/fuzz/FuzzMain.cpp)
    target_compile_definitions(${program} PRIVATE BW_FUZZ_ENTRY=${entry})
    target_link_libraries(${program} PRIVATE bw_fuzz_targets)
    target_link_options(${program} PRIVATE -fsanitize=fuzzer)
endforeach()
if(TARGET bw_content)
    add_dependencies(battle_fuzz bw_content)
endif()

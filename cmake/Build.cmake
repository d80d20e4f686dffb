# Targets. Sources are collected by folder so that a new file needs no edit here.

# ---- engine: the platform layer ------------------------------------------------------------
file(GLOB_RECURSE BW_ENGINE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/engine/*.cpp)
# Platform pieces sit side by side (engine/net/curl/ on libcurl, engine/net/web/ on
# the browser's fetch); each build leaves out the other platform's.
if(NOT DEFINED BW_PLATFORM_EXCLUDE)
    set(BW_PLATFORM_EXCLUDE "/engine/([^/]+/)*web/")
endif()
list(FILTER BW_ENGINE_SOURCES EXCLUDE REGEX "${BW_PLATFORM_EXCLUDE}")
add_library(bw_engine STATIC ${BW_ENGINE_SOURCES})
target_include_directories(bw_engine PUBLIC ${PROJECT_SOURCE_DIR})
# RapidJSON is header-only; its headers appear in public headers (the JSON wrapper).
target_include_directories(bw_engine SYSTEM PUBLIC ${RAPIDJSON_INCLUDE_DIRS})
target_link_libraries(bw_engine PUBLIC Threads::Threads PRIVATE PkgConfig::SDL2 CURL::libcurl ZLIB::ZLIB)

# ---- game core -------------------------------------------------------------------------------
file(GLOB_RECURSE BW_GAME_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp)
add_library(bw_game STATIC ${BW_GAME_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
target_include_directories(bw_game PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(bw_game PUBLIC bw_engine)
set(BW_UPDATE_SERVER_URL "" CACHE STRING "Base URL of the data update server, ending in /; empty sends no update request")
target_compile_definitions(bw_game PRIVATE BW_UPDATE_SERVER_URL="${BW_UPDATE_SERVER_URL}")
set(BW_ACCOUNT_SERVER_URL "" CACHE STRING "Base URL of the account server, without a trailing /; empty sends no registration")
# The save file's hash phrases and the registration signing phrase: set the shipped values per
# build; the defaults only have the right lengths.
set(BW_SAVE_HASH_OPENING "Keep every flight record safe and sound on the sky raid wings." CACHE STRING "Opening phrase of the save file hash (62 characters)")
set(BW_SAVE_HASH_CLOSING " end of flight record" CACHE STRING "Closing phrase of the save file hash (21 characters, leading blank)")
set(BW_ACCOUNT_SIGN_PHRASE "Blazewing pilots sign here" CACHE STRING "Phrase signing the account registration (26 characters)")
set(BW_PROFILE_DEFINITIONS
    BW_SAVE_HASH_OPENING="${BW_SAVE_HASH_OPENING}"
    BW_SAVE_HASH_CLOSING="${BW_SAVE_HASH_CLOSING}"
    BW_ACCOUNT_SIGN_PHRASE="${BW_ACCOUNT_SIGN_PHRASE}")
target_compile_definitions(bw_game PRIVATE ${BW_PROFILE_DEFINITIONS} BW_ACCOUNT_SERVER_URL="${BW_ACCOUNT_SERVER_URL}")

# ---- content built with the program -----------------------------------------------------------
set(BW_CONTENT_DIR ${PROJECT_BINARY_DIR}/content)
# The browser build packs the content a desktop build drew (its tools run on this machine).
if(EXISTS ${PROJECT_SOURCE_DIR}/content/Content.cmake AND NOT EMSCRIPTEN)
    include(${PROJECT_SOURCE_DIR}/content/Content.cmake)
endif()

# ---- desktop program -------------------------------------------------------------------------
file(GLOB BW_HOST_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/host/*.cpp)
list(FILTER BW_HOST_SOURCES EXCLUDE REGEX ".*/main\\.cpp$")
add_library(bw_host STATIC ${BW_HOST_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
target_include_directories(bw_host PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(bw_host PUBLIC bw_game)
target_compile_definitions(bw_host PRIVATE BW_DEFAULT_CONTENT_DIR="${BW_CONTENT_DIR}" BW_PROGRAM_VERSION="${PROJECT_VERSION}")

# The browser's program is the page's (cmake/WebPage.cmake).
if(NOT EMSCRIPTEN)
    add_executable(blazewing ${PROJECT_SOURCE_DIR}/host/main.cpp)
    target_link_libraries(blazewing PRIVATE bw_host)
    if(TARGET bw_content)
        add_dependencies(blazewing bw_content)
    endif()
endif()

# ---- tests: one executable per *_test.cpp ---------------------------------------------------
if(BW_BUILD_TESTS)
    enable_testing()
    find_package(GTest REQUIRED)
    include(GoogleTest)
    file(GLOB_RECURSE BW_TEST_SUPPORT CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/*.cpp)
    # Connects the game's folders before main; an object of its own, so that every test links it.
    list(FILTER BW_TEST_SUPPORT EXCLUDE REGEX ".*/ConnectGame\\.cpp$")
    add_library(bw_connect_game OBJECT ${PROJECT_SOURCE_DIR}/tests/support/ConnectGame.cpp)
    target_link_libraries(bw_connect_game PRIVATE bw_game)
    add_library(bw_test_support STATIC ${BW_TEST_SUPPORT} ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
    target_include_directories(bw_test_support PUBLIC ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(bw_test_support PUBLIC bw_host GTest::gtest)
    target_compile_definitions(bw_test_support PUBLIC
        BW_TEST_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
        BW_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        BW_CONTENT_DIR="${BW_CONTENT_DIR}"
        BW_BLAZEWING_EXE="$<TARGET_FILE:blazewing>")
    # Long scenario loops run in the plain build only; the sanitizer builds run a short sample.
    if(BW_SANITIZE OR BW_TSAN)
        target_compile_definitions(bw_test_support PUBLIC BW_SANITIZED_BUILD=1)
    endif()
    file(GLOB_RECURSE BW_TESTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/*_test.cpp)
    foreach(test_src ${BW_TESTS})
        get_filename_component(test_name ${test_src} NAME_WE)
        add_executable(${test_name} ${test_src})
        target_link_libraries(${test_name} PRIVATE bw_test_support bw_connect_game GTest::gtest_main)
        add_dependencies(${test_name} blazewing)
        gtest_discover_tests(${test_name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
            PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
    endforeach()
    # The folder order of src/README.md, on the tree itself and on a planted bad tree.
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    add_test(NAME include_order
        COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/include_order.py ${PROJECT_SOURCE_DIR})
    add_test(NAME include_order_planted
        COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tests/include_order/include_order_test.py
                ${PROJECT_SOURCE_DIR}/tools/include_order.py ${PROJECT_SOURCE_DIR}/tests/fixtures/include_order)
    # The profile tests pin the hash text built from the configured phrases.
    foreach(test_src ${BW_TESTS})
        if(test_src MATCHES "/tests/player/")
            get_filename_component(test_name ${test_src} NAME_WE)
            target_compile_definitions(${test_name} PRIVATE ${BW_PROFILE_DEFINITIONS})
        endif()
    endforeach()
endif()

# ---- benchmarks: one executable per .cpp ----------------------------------------------------
if(BW_BUILD_BENCH)
    find_package(benchmark REQUIRED)
    file(GLOB BW_BENCHES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*_bench.cpp)
    pkg_check_modules(LIBPLIST QUIET IMPORTED_TARGET libplist-2.0)
    foreach(bench_src ${BW_BENCHES})
        get_filename_component(bench_name ${bench_src} NAME_WE)
        add_executable(${bench_name} ${bench_src})
        target_link_libraries(${bench_name} PRIVATE bw_host benchmark::benchmark PkgConfig::SDL2)
        target_sources(${bench_name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/ConnectGame.cpp)
        target_compile_definitions(${bench_name} PRIVATE BW_CONTENT_DIR="${BW_CONTENT_DIR}")
        if(LIBPLIST_FOUND)
            target_link_libraries(${bench_name} PRIVATE PkgConfig::LIBPLIST)
            target_compile_definitions(${bench_name} PRIVATE BW_HAVE_LIBPLIST=1)
        endif()
    endforeach()
endif()

# ---- shared library for a Java host ----------------------------------------------------------
include(${PROJECT_SOURCE_DIR}/cmake/Jni.cmake)

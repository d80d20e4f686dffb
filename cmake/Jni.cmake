# The core as a shared library for a Java host: the host bridge class's native methods, and
# calls from the core into that class's static methods. Needs a JDK (Debian: openjdk-17).

# Dotted Java name of the host bridge class. Its JNI name is derived from it, so every
# "_" in it is escaped as the JNI naming rules ask.
set(BW_JNI_HOST_CLASS "org.blazewing.game.HostBridge" CACHE STRING
    "Java class of the host bridge: declares the native entry points and the static host methods")
option(BW_BUILD_JNI "Build the shared library for a Java host" ON)

if(NOT BW_BUILD_JNI)
    return()
endif()

if(NOT DEFINED ENV{JAVA_HOME} AND EXISTS /usr/lib/jvm/java-17-openjdk-amd64)
    set(JAVA_HOME /usr/lib/jvm/java-17-openjdk-amd64)
endif()
# Only the headers are needed (the Java VM loads the library); the headless JDK has no AWT.
find_package(JNI COMPONENTS JVM)
if(NOT JNI_FOUND)
    message(WARNING "No JDK found: the Java host library is not built (install openjdk-17-jdk-headless)")
    return()
endif()

string(REPLACE "." "/" BW_JNI_CLASS_PATH "${BW_JNI_HOST_CLASS}")
string(REPLACE "_" "_1" BW_JNI_MANGLED "${BW_JNI_HOST_CLASS}")
string(REPLACE "." "_" BW_JNI_MANGLED "${BW_JNI_MANGLED}")

# The static libraries end up inside a shared object.
set_target_properties(bw_engine bw_game PROPERTIES POSITION_INDEPENDENT_CODE ON)

file(GLOB BW_JNI_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/java/native/*.cpp)
if(NOT BW_BUILD_TESTS)
    list(FILTER BW_JNI_SOURCES EXCLUDE REGEX ".*/TestDriver[^/]*\\.cpp$")
endif()
add_library(bw_jni SHARED ${BW_JNI_SOURCES})
target_include_directories(bw_jni PRIVATE ${JNI_INCLUDE_DIRS} ${PROJECT_SOURCE_DIR}/java/native)
target_link_libraries(bw_jni PRIVATE bw_game)
target_compile_definitions(bw_jni PRIVATE
    BW_JNI_CLASS_PATH="${BW_JNI_CLASS_PATH}"
    BW_JNI_MANGLED=${BW_JNI_MANGLED})
set_target_properties(bw_jni PROPERTIES OUTPUT_NAME blazewing_jni)

# The Java test host: compiled and run by the test itself. A JVM cannot load a library built
# with the sanitizers' run-time, so sanitizer builds leave it out.
find_program(BW_JAVAC javac HINTS ${JAVA_HOME}/bin)
find_program(BW_JAVA java HINTS ${JAVA_HOME}/bin)
if(BW_BUILD_TESTS AND NOT BW_SANITIZE AND NOT BW_TSAN AND BW_JAVAC AND BW_JAVA)
    string(REGEX REPLACE "\\.[^.]*$" "" BW_JNI_HOST_PACKAGE "${BW_JNI_HOST_CLASS}")
    string(REGEX REPLACE "^.*\\." "" BW_JNI_HOST_SIMPLE "${BW_JNI_HOST_CLASS}")
    set(BW_JAVA_TEST_DIR ${PROJECT_BINARY_DIR}/java-test)
    configure_file(${PROJECT_SOURCE_DIR}/tests/java/HostBridge.java.in
                   ${BW_JAVA_TEST_DIR}/src/${BW_JNI_CLASS_PATH}.java @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/tests/java/BridgeHostTest.java.in
                   ${BW_JAVA_TEST_DIR}/src/BridgeHostTest.java @ONLY)
    add_test(NAME java_host_bridge
        COMMAND sh -c "rm -rf classes && '${BW_JAVAC}' -d classes src/${BW_JNI_CLASS_PATH}.java ${PROJECT_SOURCE_DIR}/tests/java/BridgeTestDriver.java src/BridgeHostTest.java && '${BW_JAVA}' -Xcheck:jni -Djava.library.path=$<TARGET_FILE_DIR:bw_jni> -cp classes BridgeHostTest"
        WORKING_DIRECTORY ${BW_JAVA_TEST_DIR})
    set_tests_properties(java_host_bridge PROPERTIES
        ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" TIMEOUT 120)
endif()

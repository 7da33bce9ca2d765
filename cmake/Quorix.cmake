# Helpers shared by every folder's CMakeLists.txt.
#
# quorix_library(<name> [SUBDIRS <folders...>] DEPS <libs...>)
#   One static library from every .cpp in the calling folder and in the
#   SUBDIRS folders under it. Headers are reached from the source root:
#   #include "platform/afx/CString.h".
#
# quorix_sanitized_copy(<library>)
#   For the fuzzing replays of the test suite (tests/fuzz/): <library>_sanitized,
#   the library's sources with its options and links, compiled with the
#   sanitizers of QUORIX_REPLAY_SANITIZERS and linking the sanitized copies of
#   the program's libraries it links. Made at the end of the calling folder,
#   so that it has all the folder gave the library, and built only for a
#   program that links it. Nothing in the sanitizer build (every library
#   there is sanitized) or without the tests. quorix_library calls it; a
#   library made otherwise that a replay reaches calls it itself.
#
# quorix_missing_libraries(<target> <out-var>)
#   The program's libraries (quorix_*) that <target> reaches through its
#   links and that are no target of this build: to the linker only names, so
#   that a build would fail late at the link with undefined references.
#
# quorix_test(<name> [GUI] [WEBENGINE] DEPS <libs...>)
#   One GoogleTest executable from every .cpp in the calling folder,
#   registered with CTest suite by suite (a process runs a suite's tests). GUI tests share the Qt headers
#   precompiled and get the sanitizer's note about Qt's lifelong font cache.
#   WEBENGINE: the tests show pages in the embedded browser, whose own
#   teardown the sanitizer build excuses (tests/reports/BrowserSanitizerNotes.cpp).
#
# quorix_sanitizer_test_budget(<seconds> TESTS <Suite.Test...>)
#   In the sanitizer build only, the named tests of the calling folder may
#   run for <seconds> instead of the usual 120: their suite's time-out grows
#   by the difference. For the few tests whose
#   work is heavy on allocation or loops, which the sanitizers slow many
#   times over; elsewhere a test over the budget is a hang to look at.
#   Call it after the folder's quorix_test.
#
# quorix_tests_apart(SUITES <Suite...>)
#   The named suites of the calling folder's test program run test by test,
#   each test in a process of its own, for tests that leave behind what the
#   next one in the process would meet. Call it after the folder's
#   quorix_test.
#
# quorix_unity_build(<target>)
#   With QUORIX_UNITY_BUILD on, the target's sources compile in batches of
#   QUORIX_UNITY_BATCH_SIZE files, one compiler run a batch, so that the
#   headers they share (the standard library, Qt, GoogleTest) are read once a
#   batch instead of once a file. A file that cannot share a batch is listed
#   in its folder's CMakeLists.txt with SKIP_UNITY_BUILD_INCLUSION. So that a
#   file can share one, its file-local names (anonymous namespace, static) are
#   file-specific (kOrraOpsTemperatureNID, not kTemperatureNID), and helpers
#   the same in several files come from one header of the folder.

function(quorix_unity_build target)
    if(QUORIX_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES
            UNITY_BUILD ON
            UNITY_BUILD_MODE BATCH
            UNITY_BUILD_BATCH_SIZE ${QUORIX_UNITY_BATCH_SIZE})
        # In a batch every source is an included file, so GCC takes a class
        # of one source that uses a type of its anonymous namespace for a
        # header's and warns; within one target the warning says nothing.
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
endfunction()

function(quorix_library name)
    cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;SUBDIRS" ${ARGN})
    set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(subdir IN LISTS ARG_SUBDIRS)
        list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${subdir}/*.cpp)
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
    if(NOT sources)
        # A folder whose first sources have not landed yet still links.
        set(placeholder ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
        file(WRITE ${placeholder} "")
        set(sources ${placeholder})
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    quorix_unity_build(${name})
    quorix_sanitized_copy(${name})
endfunction()

# The flags of the replays' sanitized code: every finding ends the program,
# so that a replay fails on it. -O1 compiles in about the time of the plain
# build's -O2 and keeps the sanitizers' stack traces whole.
set(QUORIX_REPLAY_SANITIZER_COMPILE_OPTIONS
    -O1 -fno-omit-frame-pointer -fsanitize=${QUORIX_REPLAY_SANITIZERS} -fno-sanitize-recover=all)
set(QUORIX_REPLAY_SANITIZER_LINK_OPTIONS -fsanitize=${QUORIX_REPLAY_SANITIZERS})

function(quorix_sanitized_copy name)
    if(QUORIX_SANITIZE OR NOT QUORIX_BUILD_TESTS OR "${QUORIX_REPLAY_SANITIZERS}" STREQUAL "")
        return()
    endif()
    # A deferred call's arguments are read when it runs: the name goes in
    # as text now.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL quorix_make_sanitized_copy [[${name}]])")
endfunction()

# The program's libraries among a link list, as their sanitized copies.
function(quorix_sanitized_link_list out)
    set(mapped "")
    foreach(item IN LISTS ARGN)
        if(item MATCHES "^quorix_[A-Za-z0-9_]+$")
            set(item ${item}_sanitized)
        elseif(item MATCHES "^\\$<LINK_ONLY:(quorix_[A-Za-z0-9_]+)>$")
            set(item "$<LINK_ONLY:${CMAKE_MATCH_1}_sanitized>")
        endif()
        list(APPEND mapped "${item}")
    endforeach()
    set(${out} "${mapped}" PARENT_SCOPE)
endfunction()

function(quorix_collect_missing_libraries item missing_var seen_var)
    set(missing ${${missing_var}})
    set(seen ${${seen_var}})
    if(NOT TARGET ${item})
        if(item MATCHES "^quorix_")
            list(APPEND missing ${item})
        endif()
    else()
        get_target_property(links ${item} LINK_LIBRARIES)
        get_target_property(interface_links ${item} INTERFACE_LINK_LIBRARIES)
        foreach(link IN LISTS links interface_links)
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
            if(link AND NOT link IN_LIST seen)
                list(APPEND seen ${link})
                quorix_collect_missing_libraries(${link} missing seen)
            endif()
        endforeach()
    endif()
    set(${missing_var} ${missing} PARENT_SCOPE)
    set(${seen_var} ${seen} PARENT_SCOPE)
endfunction()

function(quorix_missing_libraries target out)
    set(missing "")
    set(seen "")
    quorix_collect_missing_libraries(${target} missing seen)
    list(REMOVE_DUPLICATES missing)
    set(${out} ${missing} PARENT_SCOPE)
endfunction()

function(quorix_make_sanitized_copy name)
    set(copy ${name}_sanitized)
    get_target_property(sources ${name} SOURCES)
    add_library(${copy} STATIC EXCLUDE_FROM_ALL ${sources})
    foreach(property
            COMPILE_DEFINITIONS COMPILE_FEATURES COMPILE_OPTIONS INCLUDE_DIRECTORIES PRECOMPILE_HEADERS
            INTERFACE_COMPILE_DEFINITIONS INTERFACE_COMPILE_FEATURES INTERFACE_COMPILE_OPTIONS
            INTERFACE_INCLUDE_DIRECTORIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES INTERFACE_LINK_OPTIONS
            AUTOMOC AUTOMOC_MOC_OPTIONS AUTOUIC AUTORCC POSITION_INDEPENDENT_CODE
            UNITY_BUILD UNITY_BUILD_MODE UNITY_BUILD_BATCH_SIZE)
        get_target_property(value ${name} ${property})
        if(NOT value STREQUAL "value-NOTFOUND")
            set_property(TARGET ${copy} PROPERTY ${property} "${value}")
        endif()
    endforeach()
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
        get_target_property(value ${name} ${property})
        if(NOT value STREQUAL "value-NOTFOUND")
            quorix_sanitized_link_list(value ${value})
            set_property(TARGET ${copy} PROPERTY ${property} "${value}")
        endif()
    endforeach()
    target_compile_options(${copy} PRIVATE ${QUORIX_REPLAY_SANITIZER_COMPILE_OPTIONS})
    target_link_options(${copy} INTERFACE ${QUORIX_REPLAY_SANITIZER_LINK_OPTIONS})
endfunction()

# The GUI test programs share one precompiled form of the Qt and GoogleTest
# headers: each making its own took longer than compiling its tests. The
# holder target compiles with the test programs' flags so that every one of
# them can use it.
function(quorix_gui_test_headers name)
    if(NOT TARGET quorix_gui_test_headers)
        set(empty ${CMAKE_BINARY_DIR}/quorix_gui_test_headers.cpp)
        file(WRITE ${empty} "")
        add_library(quorix_gui_test_headers OBJECT ${empty})
        target_link_libraries(quorix_gui_test_headers PRIVATE quorix_platform_ui GTest::gtest)
        quorix_test_compile_settings(quorix_gui_test_headers)
        target_precompile_headers(quorix_gui_test_headers PRIVATE <QtWidgets/QtWidgets> <gtest/gtest.h>)
    endif()
    target_precompile_headers(${name} REUSE_FROM quorix_gui_test_headers)
endfunction()

function(quorix_test_compile_settings name)
    target_compile_definitions(${name} PRIVATE
        QUORIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        QUORIX_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
        QUORIX_SIM_DIR="${CMAKE_BINARY_DIR}/bin"
        QUORIX_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}"
        QUORIX_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
    # The test programs' own code is light on the processor and heavy on the
    # compiler (every TEST and EXPECT expands to templates): -O1 compiles it in
    # half the time of -O2. The code under test keeps its libraries' flags.
    if(CMAKE_BUILD_TYPE STREQUAL "Release")
        target_compile_options(${name} PRIVATE -O1)
    endif()
endfunction()

# Every run of the test program, each test apart, gets a temporary folder
# of its own (cmake/run-with-own-tmpdir.sh): CTest runs the program through
# the script as it would through an emulator.
function(quorix_test_own_tmpdir name)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/cmake/run-with-own-tmpdir.sh)
endfunction()

function(quorix_test name)
    cmake_parse_arguments(ARG "GUI;WEBENGINE" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    quorix_test_compile_settings(${name})
    quorix_unity_build(${name})
    if(ARG_GUI)
        quorix_gui_test_headers(${name})
        if(ARG_WEBENGINE)
            target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/reports/BrowserSanitizerNotes.cpp)
        elseif(NOT "${CMAKE_CURRENT_SOURCE_DIR}" STREQUAL "${PROJECT_SOURCE_DIR}/tests/platform/ui")
            target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/platform/ui/LeakSuppressions.cpp)
        endif()
    endif()
    quorix_test_own_tmpdir(${name})
    # A browser page renders and prints slowly on a small loaded machine;
    # the tests' own waits end first and say what they waited for.
    set(timeout 120)
    if(ARG_WEBENGINE)
        set(timeout 300)
    endif()
    quorix_add_test_suites(${name} ${timeout})
endfunction()

# Registers the program's tests with CTest suite by suite once it is linked
# (cmake/AddTestSuites.cmake): one process runs a suite's tests, each test
# still within <timeout> seconds on average.
function(quorix_add_test_suites name timeout)
    set(suites_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND ${CMAKE_COMMAND}
            -D TEST_PROGRAM=$<TARGET_FILE:${name}>
            -D TEST_EMULATOR=${PROJECT_SOURCE_DIR}/cmake/run-with-own-tmpdir.sh
            -D TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}
            -D TEST_TIMEOUT=${timeout}
            -D TEST_ENVIRONMENT=QT_QPA_PLATFORM=offscreen
            -D "TEST_BUDGETS=$<JOIN:$<TARGET_PROPERTY:${name},QUORIX_TEST_BUDGETS>,|>"
            -D "TEST_APART=$<JOIN:$<TARGET_PROPERTY:${name},QUORIX_TESTS_APART>,|>"
            -D "SUITE_ENVIRONMENT=$<JOIN:$<TARGET_PROPERTY:${name},QUORIX_SUITE_ENVIRONMENT>,|>"
            -D LIST_TIMEOUT=60
            -D CTEST_FILE=${suites_file}
            -P ${PROJECT_SOURCE_DIR}/cmake/AddTestSuites.cmake
        BYPRODUCTS ${suites_file}
        VERBATIM)
    file(WRITE ${include_file}
        "if(EXISTS \"${suites_file}\")\n"
        "    include(\"${suites_file}\")\n"
        "else()\n"
        "    add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
    set_property(DIRECTORY PROPERTY QUORIX_LAST_TEST ${name})
endfunction()

# Environment entries (NAME=VALUE) that replace the test program's usual ones
# for the named suites alone, for example a suite that runs on an X screen
# of its own rather than on the offscreen platform.
function(quorix_suite_environment)
    cmake_parse_arguments(ARG "" "" "SUITES;ENVIRONMENT" ${ARGN})
    get_property(program DIRECTORY PROPERTY QUORIX_LAST_TEST)
    foreach(suite IN LISTS ARG_SUITES)
        foreach(entry IN LISTS ARG_ENVIRONMENT)
            set_property(TARGET ${program} APPEND PROPERTY QUORIX_SUITE_ENVIRONMENT "${suite}:${entry}")
        endforeach()
    endforeach()
endfunction()

function(quorix_tests_apart)
    cmake_parse_arguments(ARG "" "" "SUITES" ${ARGN})
    get_property(program DIRECTORY PROPERTY QUORIX_LAST_TEST)
    set_property(TARGET ${program} APPEND PROPERTY QUORIX_TESTS_APART ${ARG_SUITES})
endfunction()

function(quorix_sanitizer_test_budget seconds)
    if(NOT QUORIX_SANITIZE)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "TESTS" ${ARGN})
    # The tests are known only once the program is built: the budgets go
    # with the program to the step that registers its suites.
    get_property(program DIRECTORY PROPERTY QUORIX_LAST_TEST)
    foreach(test IN LISTS ARG_TESTS)
        set_property(TARGET ${program} APPEND PROPERTY QUORIX_TEST_BUDGETS "${test}=${seconds}")
    endforeach()
endfunction()

# quorix_module(<name> DEPS <libs...>)
#   A module the program loads when a window first needs it (widgets/
#   COnDemandModule.h): a Qt plugin of every .cpp in the calling folder,
#   <name>.so in the modules folder, which lies where it lies in an installed
#   tree, relative to the programs' folder, so that the program finds it the
#   same way in both. The libraries only such a window uses (the browser
#   engine, multimedia) are linked here, not into the program: the program
#   starts without loading them. A module links no library of the program.
include(GNUInstallDirs)
file(RELATIVE_PATH QUORIX_MODULES_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/quorix)
get_filename_component(QUORIX_MODULES_BUILD_DIR ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${QUORIX_MODULES_FROM_BIN} ABSOLUTE)

function(quorix_module name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_library(${name} MODULE ${sources})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    set_target_properties(${name} PROPERTIES
        PREFIX ""
        AUTOMOC ON
        LIBRARY_OUTPUT_DIRECTORY ${QUORIX_MODULES_BUILD_DIR})
    install(TARGETS ${name} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/quorix)
endfunction()

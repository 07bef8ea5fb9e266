# GoogleTest from Debian's sources, built with the cross compiler, and tests that run under Wine.
set(CQ_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
configure_file(${CMAKE_SOURCE_DIR}/cmake/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE @ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh)

set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

include(GoogleTest)

# cq_add_test(NAME name SOURCES ... [WINDOWS] [ENVIRONMENT VAR=value ...]) builds one test executable from the product library,
# the program's resources and the shared fixture writers. WINDOWS marks tests that create windows:
# they share one desktop, focus and clipboard, so ctest runs them one at a time.
function(cq_add_test)
    cmake_parse_arguments(T "WINDOWS" "NAME" "SOURCES;ENVIRONMENT" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE cq_test_support cq_core gtest gtest_main)
    if(TARGET cq_res)
        target_sources(${T_NAME} PRIVATE $<TARGET_OBJECTS:cq_res>)
    endif()
    target_compile_options(${T_NAME} PRIVATE -Wall -Wextra)
    set(props)
    if(T_WINDOWS)
        set(props RESOURCE_LOCK desktop)
    endif()
    if(T_ENVIRONMENT)
        list(APPEND props ENVIRONMENT "${T_ENVIRONMENT}")
    endif()
    gtest_discover_tests(${T_NAME}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        NO_PRETTY_VALUES
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        PROPERTIES TIMEOUT 120 ${props})
endfunction()

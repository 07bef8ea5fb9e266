# SQLite from Debian's sqlite3 source package. The amalgamation is generated once into the
# build folder (never into the tracked tree) and compiled into a static library.
set(CQ_SQLITE_DIR ${CMAKE_BINARY_DIR}/third_party/sqlite CACHE PATH "Generated SQLite amalgamation")
if(NOT EXISTS ${CQ_SQLITE_DIR}/sqlite3.c)
    message(STATUS "Generating the SQLite amalgamation from Debian's source package")
    execute_process(COMMAND bash ${CMAKE_SOURCE_DIR}/tools/fetch-sqlite.sh ${CQ_SQLITE_DIR}
                    RESULT_VARIABLE sqlite_result)
    if(NOT sqlite_result EQUAL 0)
        message(FATAL_ERROR "Could not generate the SQLite amalgamation")
    endif()
endif()

# A single-threaded reader: no mutexes, no extension loading, no memory statistics.
# SQLITE_DQS stays at its default: databases written by the client may quote strings with ".
set(CQ_SQLITE_DEFINES SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DEFAULT_MEMSTATUS=0)

add_library(sqlite3 STATIC ${CQ_SQLITE_DIR}/sqlite3.c)
target_include_directories(sqlite3 SYSTEM PUBLIC ${CQ_SQLITE_DIR})
# Reads by seek and plain read instead of a read at an offset through an OVERLAPPED record: under
# Wine the latter costs several times more per page, and a long history is hundreds of thousands of
# pages. The program uses its connection from one thread only, so the file position is its own.
target_compile_definitions(sqlite3 PRIVATE ${CQ_SQLITE_DEFINES} SQLITE_WIN32_NO_OVERLAPPED)
# SQLite copies every text it hands out (to add the terminator) with memcpy. Wine's is a call into
# msvcrt that takes its time over a short copy; small copies are done inline, large ones still call.
target_compile_options(sqlite3 PRIVATE -O2 -w -minline-stringops-dynamically)

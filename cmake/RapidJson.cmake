# RapidJSON from Debian's rapidjson-dev (header-only). The mingw build must not see the host's
# /usr/include, so the headers are copied into an include folder of the build that holds only
# rapidjson/; the product library takes it as a private system include folder.
set(CQ_RAPIDJSON_SOURCE /usr/include/rapidjson CACHE PATH "RapidJSON headers of the host package")
set(CQ_RAPIDJSON_INCLUDE ${CMAKE_BINARY_DIR}/third_party/rapidjson-include)
if(NOT EXISTS ${CQ_RAPIDJSON_SOURCE}/reader.h)
    message(FATAL_ERROR "RapidJSON headers not found in ${CQ_RAPIDJSON_SOURCE}: install rapidjson-dev "
                        "(tools/install-packages.sh)")
endif()
file(COPY ${CQ_RAPIDJSON_SOURCE} DESTINATION ${CQ_RAPIDJSON_INCLUDE})

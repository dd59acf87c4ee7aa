# vemora_version: the generated header VemoraVersion.h with the project's version as text and
# as the fixed-point number of the settings files, which holds four decimals exactly.
if(NOT PROJECT_VERSION_MINOR MATCHES "^[0-9][0-9][0-9][0-9]$" OR NOT PROJECT_VERSION_PATCH STREQUAL "")
  message(FATAL_ERROR "The version is MAJOR.NNNN (four decimals), not ${PROJECT_VERSION}")
endif()
math(EXPR VEMORA_VERSION_FIXED "${PROJECT_VERSION_MAJOR} * 10000 + 1${PROJECT_VERSION_MINOR} - 10000")
configure_file(${CMAKE_CURRENT_LIST_DIR}/Version.h.in ${CMAKE_BINARY_DIR}/generated/VemoraVersion.h @ONLY)
add_library(vemora_version INTERFACE)
target_include_directories(vemora_version INTERFACE ${CMAKE_BINARY_DIR}/generated)

cmake_minimum_required(VERSION 3.25)
# Run by the test source_format: every C++ file of the tree (the files git knows, or every one
# under src, tests and bench outside a checkout) must be as clang-format writes it with the
# committed .clang-format. SOURCE is the tree, CLANG_FORMAT the program.
find_package(Git QUIET)
set(files "")
if(GIT_FOUND AND EXISTS ${SOURCE}/.git)
  execute_process(COMMAND ${GIT_EXECUTABLE} ls-files -- "*.cpp" "*.h"
    WORKING_DIRECTORY ${SOURCE} OUTPUT_VARIABLE listed RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "git could not list the files of ${SOURCE}")
  endif()
  string(REPLACE "\n" ";" files "${listed}")
  list(FILTER files EXCLUDE REGEX "^$")
  list(TRANSFORM files PREPEND ${SOURCE}/)
else()
  file(GLOB_RECURSE files ${SOURCE}/src/*.cpp ${SOURCE}/src/*.h ${SOURCE}/tests/*.cpp
    ${SOURCE}/tests/*.h ${SOURCE}/bench/*.cpp ${SOURCE}/bench/*.h)
endif()
execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror ${files}
  WORKING_DIRECTORY ${SOURCE} RESULT_VARIABLE failed ERROR_VARIABLE found)
if(failed)
  string(REGEX MATCHALL "[^\n]*: error:[^\n]*" lines "${found}")
  list(JOIN lines "\n" lines)
  message(FATAL_ERROR "not as clang-format writes them (clang-format -i FILE):\n${lines}")
endif()

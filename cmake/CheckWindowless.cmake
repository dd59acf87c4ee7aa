# Run by vemora_windowless_test: CHAINS names the links that reach a window library (empty when
# none), PROGRAM the built program whose loaded libraries must hold none either.
if(CHAINS)
  message(FATAL_ERROR "links a window library: ${CHAINS}")
endif()
execute_process(COMMAND ldd ${PROGRAM} OUTPUT_VARIABLE loaded RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "ldd could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "libQt6(Gui|Widgets)[^ ]*" window_libraries "${loaded}")
list(REMOVE_DUPLICATES window_libraries)
if(window_libraries)
  message(FATAL_ERROR "${PROGRAM} loads ${window_libraries}")
endif()

# Run by vemora_floor_test: CHAINS names the links from a floor to a later one (empty when none).
if(CHAINS)
  message(FATAL_ERROR "links a later floor: ${CHAINS}")
endif()

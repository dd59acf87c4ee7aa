# The online register: the pending list over the office data, one message built and checked.
if(TARGET vemora_reges)
  target_sources(vemora-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/reges/RegesBench.cpp)
  target_link_libraries(vemora-bench PRIVATE vemora_reges)
endif()

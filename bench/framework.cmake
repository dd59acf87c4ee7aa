# vemora-bench: one program that times every area's cases in one run.
#
# An area adds its cases through its own bench/area-<name>.cmake:
#
#   target_sources(vemora-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/<name>/MyBench.cpp)
#   target_link_libraries(vemora-bench PRIVATE vemora_<name>)
#
# and registers each case in its source (see framework/Bench.h):
#
#   VEMORA_BENCH(backup, 20) { ctx.compare("backup", oursMs, gzipMs); }
#
# Cases run in ascending order, then by name; each prints its own lines.
add_executable(vemora-bench
  ${CMAKE_CURRENT_LIST_DIR}/framework/Bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/framework/Bench.h
  ${CMAKE_CURRENT_LIST_DIR}/framework/BenchMain.cpp
)
target_include_directories(vemora-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(vemora-bench PRIVATE Qt6::Core vemora_files)

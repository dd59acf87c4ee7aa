# Backup and restore of the office-scale folder next to gzip; the folder is the engine area's
# generated tables plus the occupation table the build writes.
target_sources(vemora-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/backup/BackupBench.cpp)
target_link_libraries(vemora-bench PRIVATE vemora_backup)
get_property(vemora_bench_cor GLOBAL PROPERTY VEMORA_COR_DBF)
target_compile_definitions(vemora-bench PRIVATE VEMORA_BENCH_COR_DBF="${vemora_bench_cor}")
add_dependencies(vemora-bench vemora_cor_dbf)

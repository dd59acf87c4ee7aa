# The register at office scale. Its windows need a GUI application object, which the console
# program vemora-bench does not create, so the timing runs in a helper that vemora-bench
# starts and whose "NAME ms" lines it passes on.
add_executable(vemora-bench-register
  ${CMAKE_CURRENT_LIST_DIR}/register/RegisterBenchMain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/register/StartupBench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/register/ShownPeers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/Sqlite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/framework/Bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/OfficeData.cpp
)
target_include_directories(vemora-bench-register PRIVATE ${CMAKE_CURRENT_LIST_DIR}
                           ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(vemora-bench-register PRIVATE vemora_register vemora_app PkgConfig::SQLITE3)
target_compile_definitions(vemora-bench-register PRIVATE
  VEMORA_TEMPLATES="${PROJECT_SOURCE_DIR}/resources/templates")

target_sources(vemora-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/register/RegisterBench.cpp)
add_dependencies(vemora-bench vemora-bench-register)

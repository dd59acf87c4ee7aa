# The engine against SQLite over a generated office-scale database.
target_sources(vemora-bench PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/engine/EngineBench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/OfficeData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/OfficeData.h
  ${CMAKE_CURRENT_LIST_DIR}/engine/Sqlite.cpp
)
target_link_libraries(vemora-bench PRIVATE vemora_engine PkgConfig::SQLITE3)

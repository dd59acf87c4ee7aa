# The statement dialect and the query object, over the table files.
add_library(vemora_engine STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Query.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Query.h
  ${CMAKE_CURRENT_LIST_DIR}/QueryIndex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SqlColumns.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SqlCondition.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SqlError.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SqlExecutor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SqlLexer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SqlParser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SqlValue.cpp
)
target_include_directories(vemora_engine PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(vemora_engine PUBLIC vemora_dbf Qt6::Core)

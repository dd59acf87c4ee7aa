# Statement dialect and query object, over real table files in temporary folders, plus the
# worker it starts as another process.
add_executable(engine_sql_worker ${CMAKE_CURRENT_LIST_DIR}/sql/SqlWorker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dbf/DyingHooks.cpp)
target_include_directories(engine_sql_worker PRIVATE ${CMAKE_CURRENT_LIST_DIR}/dbf)
target_link_libraries(engine_sql_worker PRIVATE vemora_engine)
vemora_gtest(engine_sql_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/sql/SqlFixture.h
    ${CMAKE_CURRENT_LIST_DIR}/sql/SelectTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sql/ChangeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sql/DerivedDataTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sql/KeptExtremesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sql/KeptOrdersTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sql/LiteralTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sql/ErrorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sql/QueryTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sql/PlanTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sql/ParallelBuildTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sql/FieldNumberTest.cpp
  LIBS vemora_engine)
target_compile_definitions(engine_sql_tests PRIVATE
  VEMORA_PYTHON="${VEMORA_PYTHON}"
  SQL_WORKER="$<TARGET_FILE:engine_sql_worker>")
add_dependencies(engine_sql_tests engine_sql_worker)

# Built only in the clang fuzz build (tests/fuzz/run-fuzzers.sh), whose flags instrument every
# library.
if(VEMORA_FUZZ)
  add_executable(fuzz_statements ${CMAKE_CURRENT_LIST_DIR}/sql/FuzzStatements.cpp)
  target_link_libraries(fuzz_statements PRIVATE vemora_engine)
  target_link_options(fuzz_statements PRIVATE -fsanitize=fuzzer)
endif()

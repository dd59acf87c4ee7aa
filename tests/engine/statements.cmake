# Statement dialect and query object, over real table files in temporary folders.
vemora_gtest(engine_sql_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/sql/SqlFixture.h
    ${CMAKE_CURRENT_LIST_DIR}/sql/SelectTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sql/ChangeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sql/DerivedDataTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sql/KeptExtremesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sql/LiteralTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sql/ErrorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sql/QueryTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sql/PlanTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sql/ParallelBuildTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sql/FieldNumberTest.cpp
  LIBS vemora_engine)
target_compile_definitions(engine_sql_tests PRIVATE VEMORA_PYTHON="${VEMORA_PYTHON}")

# Built only in the clang fuzz build (tests/fuzz/run-fuzzers.sh), whose flags instrument every
# library.
if(VEMORA_FUZZ)
  add_executable(fuzz_statements ${CMAKE_CURRENT_LIST_DIR}/sql/FuzzStatements.cpp)
  target_link_libraries(fuzz_statements PRIVATE vemora_engine)
  target_link_options(fuzz_statements PRIVATE -fsanitize=fuzzer)
endif()

# Statement dialect and query object, over real table files in temporary folders.
vemora_gtest(engine_sql_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/sql/SqlFixture.h
    ${CMAKE_CURRENT_LIST_DIR}/sql/SelectTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sql/ChangeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sql/ErrorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sql/QueryTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sql/PlanTest.cpp
  LIBS vemora_engine)
target_compile_definitions(engine_sql_tests PRIVATE VEMORA_PYTHON="${VEMORA_PYTHON}")

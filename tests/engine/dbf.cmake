# Table-file tests: one program, plus the worker it starts as other processes.
add_executable(engine_dbf_worker ${CMAKE_CURRENT_LIST_DIR}/dbf/DbfWorker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dbf/DyingHooks.cpp)
target_link_libraries(engine_dbf_worker PRIVATE vemora_dbf)

vemora_gtest(engine_dbf_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/dbf/ConcurrencyTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dbf/Cp1250Test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dbf/DbfFormatTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dbf/DbfTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dbf/JournalSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dbf/JournalTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dbf/PeerToolsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dbf/PlantedJournalTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dbf/PowerLoss.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dbf/PowerLossTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dbf/RecordEncodingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dbf/SpecialFilesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dbf/TableStoreTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dbf/ValueTest.cpp
  LIBS vemora_dbf Qt6::Core)
target_compile_definitions(engine_dbf_tests PRIVATE
  VEMORA_PYTHON="${VEMORA_PYTHON}"
  DBF_WORKER="$<TARGET_FILE:engine_dbf_worker>")
add_dependencies(engine_dbf_tests engine_dbf_worker)

add_subdirectory(${PROJECT_SOURCE_DIR}/tests/fuzz ${CMAKE_BINARY_DIR}/tests/fuzz)

# Table files: code page, values, the dBASE layout, locking and the table cache.
target_sources(vemora_dbf PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Cp1250.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DbfHeader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DbfTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordEncoding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableStore.cpp
)

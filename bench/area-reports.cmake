# The correspondence register of one large unit against python3-xlwt writing the same rows.
if(TARGET vemora_report_fill)
  target_sources(vemora-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/reports/ReportBench.cpp)
  target_link_libraries(vemora-bench PRIVATE vemora_report_fill)
  target_compile_definitions(vemora-bench PRIVATE
    VEMORA_PYTHON="${VEMORA_PYTHON}"
    VEMORA_XLWT_ROWS="${CMAKE_CURRENT_LIST_DIR}/reports/xlwt_rows.py")
endif()

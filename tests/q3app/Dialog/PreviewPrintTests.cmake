# Tests of the preview with its exports and of the print dialog.
find_package(Qt6 REQUIRED COMPONENTS Test)
kalvero_test(test_print_dialog LABELS s08 UI SHARDS 6
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DialogPrintTest.cpp
  LIBS kv_q3_dialog Qt6::Test)
add_dependencies(test_print_dialog kv_images kv_strings)
kalvero_test(test_preview_export LABELS s08 UI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PreviewExportTest.cpp
  LIBS kv_q3_dialog Qt6::Test)
kalvero_test(test_preview_summary LABELS s08
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PreviewSummaryTest.cpp
  LIBS kv_q3_dialog)
kalvero_test(test_preview_dialog LABELS s08 UI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DialogPreviewTest.cpp
  LIBS kv_q3_dialog Qt6::Test)
add_dependencies(test_preview_dialog kv_images kv_strings)

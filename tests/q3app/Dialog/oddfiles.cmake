kalvero_test(test_q3_odd_files LABELS s08 s09 UI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/OddFilesTest.cpp
  LIBS kv_q3_dialog kv_devsim Qt6::Test)
add_dependencies(test_q3_odd_files kv_images kv_strings)

kalvero_test(test_picture_tables LABELS s01
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PictureTablesTest.cpp
  LIBS kv_utility)

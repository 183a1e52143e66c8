kalvero_test(test_keymap LABELS s01
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/KeyMapTest.cpp ${CMAKE_CURRENT_LIST_DIR}/KeyNamesTest.cpp
  LIBS kv_utility)

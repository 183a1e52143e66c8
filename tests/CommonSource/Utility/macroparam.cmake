kalvero_test(test_macro_param LABELS s07
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MacroParamTest.cpp
  LIBS kv_device)

kalvero_test(test_macro_model LABELS s07
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MacroParamTest.cpp ${CMAKE_CURRENT_LIST_DIR}/MacroParamManagerTest.cpp
  LIBS kv_q3_dialog kv_devsim)


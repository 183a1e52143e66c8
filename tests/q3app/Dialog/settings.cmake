kalvero_test(test_settings_dialog LABELS s09 UI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DialogSettingsTest.cpp
  LIBS kv_q3_dialog kv_devsim Qt6::Test)
add_dependencies(test_settings_dialog kv_images kv_strings)

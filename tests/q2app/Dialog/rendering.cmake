kalvero_test(test_q2_dialog_rendering LABELS s15 UI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DialogRenderingTest.cpp
  LIBS kv_q2_dialog kv_devsim)
add_dependencies(test_q2_dialog_rendering kalvero_definitions kv_strings kv_images)

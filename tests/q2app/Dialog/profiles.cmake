find_package(Qt6 REQUIRED COMPONENTS Test)
kalvero_test(test_q2_profile_dialogs LABELS s15 UI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProfileFileListTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DialogProfileSaveTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DialogProfileLoadTest.cpp
  LIBS kv_q2_dialog kv_devsim Qt6::Test)
add_dependencies(test_q2_profile_dialogs kalvero_definitions kv_strings)

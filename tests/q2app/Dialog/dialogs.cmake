find_package(Qt6 REQUIRED COMPONENTS Test)
kalvero_test(test_q2_setting_dialogs LABELS s15 UI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DialogIndicatorLedSettingsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DialogProfileFolderSelectTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DialogAppendKeyboardTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DialogCustomKeySettingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DialogKeysTest.cpp
  LIBS kv_q2_dialog kv_devsim kv_resgen Qt6::Test)
add_dependencies(test_q2_setting_dialogs kalvero_definitions kv_strings kv_images)

kalvero_test(test_q2_odd_files LABELS s11 s15 UI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/OddFilesTest.cpp
  LIBS kv_q2_dialog kv_devsim Qt6::Test)
add_dependencies(test_q2_odd_files kalvero_definitions kv_strings kv_images)

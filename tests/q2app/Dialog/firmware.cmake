kalvero_test(test_q2_firmware_dialogs LABELS s11 UI firmware
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FirmwareDialogsTest.cpp
  LIBS kv_q2_dialog kv_devsim Qt6::Test)
add_dependencies(test_q2_firmware_dialogs kv_strings)

find_package(Qt6 REQUIRED COMPONENTS Test)
kalvero_test(test_device_dialogs LABELS s09 UI DBUS
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DeviceDialogsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DialogDeviceResetTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DialogProfileManagerTest.cpp
  LIBS kv_q3_dialog kv_devsim Qt6::Test)
add_dependencies(test_device_dialogs kv_images kv_strings)

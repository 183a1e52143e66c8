kalvero_test(test_device_enumeration LABELS s02
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DeviceEnumeratorTest.cpp
  LIBS kv_device kv_devsim kv_resgen Qt6::Core)
add_dependencies(test_device_enumeration kalvero_definitions)
kalvero_test(test_mouse_entry LABELS s02
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MouseEntryTest.cpp
  LIBS kv_device kv_devsim)
add_dependencies(test_mouse_entry kalvero_definitions)
kalvero_test(test_app_util_files LABELS s01
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AppUtilFilesTest.cpp
  LIBS kv_device kv_devsim kv_resgen kv_platform_ipc)
add_dependencies(test_app_util_files kalvero_definitions)

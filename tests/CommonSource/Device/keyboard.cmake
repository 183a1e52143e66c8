kalvero_test(test_keyboard_model LABELS s02
  SOURCES Q3MemoryMapTest.cpp DummyKeyboardTest.cpp
  LIBS kv_device)
kalvero_test(test_keyboard_sim LABELS s02
  SOURCES KeyboardSimTest.cpp ApcSimTest.cpp
  LIBS kv_device kv_devsim kv_keyboard_layouts)
add_dependencies(test_keyboard_sim kalvero_definitions kalvero_pictures)
kalvero_test(test_user_profile LABELS s03
  SOURCES UserProfileTest.cpp
  LIBS kv_device kv_devsim kv_keyboard_layouts)
add_dependencies(test_user_profile kalvero_definitions)

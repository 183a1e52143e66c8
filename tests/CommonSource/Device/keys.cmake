# Vendor function keys, key labels and the keyboard picture lookup; the
# lookup's pictures must have been drawn.
kalvero_test(test_vendor_keys LABELS s01
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/VendorKeysTest.cpp ${CMAKE_CURRENT_LIST_DIR}/KeyboardImagePathTest.cpp
  LIBS kv_device)
add_dependencies(test_vendor_keys kalvero_pictures)

# Keymaps, macros, shortcut keys and the Mac presets on a simulated keyboard.
kalvero_test(test_keymaps_sim LABELS s02
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/KeymapsSimTest.cpp ${CMAKE_CURRENT_LIST_DIR}/MacKeymapSimTest.cpp
  LIBS kv_device kv_devsim)

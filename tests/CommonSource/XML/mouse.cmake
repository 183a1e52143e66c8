kalvero_test(test_mouse_profile LABELS s03
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MouseProfileXMLTest.cpp
  LIBS kv_xml kv_resgen)
add_dependencies(test_mouse_profile kalvero_definitions)

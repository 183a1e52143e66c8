kalvero_test(test_xml_profiles LABELS s03
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ProfileTextTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProfileArchiveTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SettingsDocumentTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RecordReaderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SettingsLoaderTest.cpp
  LIBS kv_xml)

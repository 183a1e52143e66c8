# MacroParam's event texts name keys by KeyMap::usage2text, which the device
# library defines: it is linked after the utility library.
kalvero_test(test_macro_model LABELS s07
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MacroParamManagerTest.cpp
  LIBS kv_q3_dialog kv_devsim kv_utility kv_device)


find_package(Qt6 REQUIRED COMPONENTS Test)
kalvero_test(test_macro_dialogs LABELS s07 UI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DialogEditTextTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DialogShortcutEditorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DialogMacroEditorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DialogMacroEditorEventTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DialogRenderingTest.cpp
  LIBS kv_q3_dialog kv_devsim Qt6::Test)
add_dependencies(test_macro_dialogs kv_images kv_strings)

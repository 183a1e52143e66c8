# The kalvero-q2 program as users start it; the window's layout constants
# place the test's clicks.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
kalvero_program_test(test_q2_program PROGRAM kalvero-q2 PATH_VARIABLE KALVERO_Q2_BIN
  LABELS s13 SHARDS 6
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProgramProcessTest.cpp
  LIBS kv_q2_xml kv_platform_ipc kv_devsim Qt6::Core Qt6::Widgets
  ENV "QT_QPA_PLATFORM=offscreen")

# kalvero-q2 on a Wayland compositor (sway, headless, run as nobody when the
# tests run as root), worked by the tests' own pointer (kalvero-test-pointer).
# Label `wayland`.
kalvero_program_test(test_q2_wayland PROGRAM kalvero-q2 PATH_VARIABLE KALVERO_Q2_BIN
  LABELS s04 s13 wayland
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WaylandProgramTest.cpp
  LIBS kv_platform_core kv_devsim Qt6::Widgets
  ENV "KALVERO_TEST_POINTER=$<TARGET_FILE:kalvero-test-pointer>"
  DEPENDS kalvero-test-pointer)

# Where the main window first opens, on a private X server under the window
# manager (openbox).
find_package(PkgConfig REQUIRED)
pkg_check_modules(Q2_TEST_XCB REQUIRED IMPORTED_TARGET xcb xcb-shape)
kalvero_program_test(test_q2_window_place PROGRAM kalvero-q2 PATH_VARIABLE KALVERO_Q2_BIN
  LABELS s13
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WindowPlaceProgramTest.cpp
  LIBS kv_platform_core kv_devsim Qt6::Widgets PkgConfig::Q2_TEST_XCB)

# Tests of the main window library and the kalvero-q3 program.
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)

# A test program that opens the main window on the simulator, with the
# definitions, pictures, images and strings the window shows.
function(q3_window_test target)
  kalvero_test(${target} ${ARGN} LIBS kv_q3app kv_devsim Qt6::Test)
  add_dependencies(${target} kalvero_definitions kalvero_pictures kv_images kv_strings)
endfunction()

# The keyboard connection without the window: a stand-in host and the simulator.
kalvero_test(test_q3_device_connection LABELS s05 UI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DeviceConnectionTest.cpp
  LIBS kv_q3app kv_devsim)
add_dependencies(test_q3_device_connection kalvero_definitions)

kalvero_test(test_q3_startup LABELS s05
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProgramStartupTest.cpp
  LIBS kv_q3app kv_resgen)
add_dependencies(test_q3_startup kalvero_definitions)

q3_window_test(test_q3_main_window LABELS s05 UI SHARDS 12
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MainWindowTest.cpp ${CMAKE_CURRENT_LIST_DIR}/PanelStripTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/KeyboardInWindowTest.cpp)

q3_window_test(test_q3_window_at_work LABELS s05 UI SHARDS 10
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WindowAtWorkTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/DashboardInWindowTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/PrintFromTheMenuTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/FirmwareNoticeOnTheY1Test.cpp)

q3_window_test(test_q3_window_by_hand LABELS s05 UI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WindowByHandTest.cpp)

q3_window_test(test_q3_dialogs_under_signal LABELS s05 s07 s08 s09 UI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/Dialog/DialogsUnderSignalTest.cpp)

q3_window_test(test_q3_window_texts LABELS s05 UI SHARDS 4
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WindowTextSurveyTest.cpp)

# A program of its own: these tests click panes the strip scrolls to by an
# animation, and after the dashboard suite's preview tests a later
# QApplication of the same process was seen never to run that animation.
q3_window_test(test_q3_apc_in_window LABELS s06 UI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ApcInWindowTest.cpp)

kalvero_program_test(test_q3_program PROGRAM kalvero-q3 PATH_VARIABLE KALVERO_Q3_BIN
  LABELS s05 SHARDS 6
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProgramProcessTest.cpp
  LIBS kv_xml kv_platform_ipc kv_devsim Qt6::Core
  ENV "QT_QPA_PLATFORM=offscreen" DEPENDS kalvero_pictures)

kalvero_test(test_q3_hub_notifications LABELS s05 UI DBUS SHARDS 4
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/HubNotificationsTest.cpp
  LIBS kv_q3app kv_devsim Qt6::Test)
add_dependencies(test_q3_hub_notifications kalvero_definitions kv_images kv_strings)

q3_window_test(test_q3_popup_look LABELS s04 UI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PopupLookTest.cpp)

# On an offscreen screen of 1920 × 1200, larger than the window's minimum
# size, for maximised and full screen (not UI: that sets the default screen).
q3_window_test(test_q3_window_sizes LABELS s05
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WindowSizesTest.cpp
  ENV "QT_QPA_PLATFORM=offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/support/screen-1920x1200.json")

# On a private X server with a window manager (openbox) and no compositing
# manager; the manager is asked to maximise and to enter or leave full screen
# by libxcb, as a task bar does, and the window and the screen are read by it;
# it resizes the window as the pointer drags its edges. Three shards: the
# drags take a minute and more on two busy cores.
find_package(PkgConfig REQUIRED)
pkg_check_modules(Q3_TEST_XCB REQUIRED IMPORTED_TARGET xcb xcb-shape)
kalvero_program_test(test_q3_window_shape PROGRAM kalvero-q3 PATH_VARIABLE KALVERO_Q3_BIN
  LABELS s04 s05 SHARDS 3
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WindowShapeProgramTest.cpp
  LIBS kv_platform_core kv_devsim Qt6::Gui PkgConfig::Q3_TEST_XCB
  DEPENDS kalvero_pictures)

# kalvero-q3 on a Wayland compositor (sway, headless, run as nobody when the
# tests run as root), worked by the tests' own pointer (kalvero-test-pointer),
# wtype's keys and grim's pictures. Label `wayland`.
kalvero_program_test(test_q3_wayland PROGRAM kalvero-q3 PATH_VARIABLE KALVERO_Q3_BIN
  LABELS s04 s05 wayland SHARDS 3
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WaylandProgramTest.cpp
  LIBS kv_platform_core kv_xml kv_devsim Qt6::Gui
  ENV "KALVERO_TEST_POINTER=$<TARGET_FILE:kalvero-test-pointer>"
  DEPENDS kalvero-test-pointer kalvero_pictures)

# Where the main window first opens, and the main window dragged in full
# screen and maximised, on a private X server under the window manager
# (openbox), which is asked to maximise by libxcb.
kalvero_program_test(test_q3_window_place PROGRAM kalvero-q3 PATH_VARIABLE KALVERO_Q3_BIN
  LABELS s04 s05 SHARDS 2
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WindowPlaceProgramTest.cpp
  LIBS kv_platform_core kv_devsim Qt6::Gui PkgConfig::Q3_TEST_XCB
  DEPENDS kalvero_pictures)

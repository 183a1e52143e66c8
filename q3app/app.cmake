# The main window library of KALVERO Q3 Software and the kalvero-q3 program.
find_package(Qt6 REQUIRED COMPONENTS Gui Widgets)
file(GLOB q3app_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
list(REMOVE_ITEM q3app_sources ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
kalvero_library(kv_q3app
  SOURCES ${q3app_sources}
  PUBLIC_LIBS kv_q3panels kv_controls kv_device kv_xml kv_platform_ipc kv_platform_ui Qt6::Widgets)

add_executable(kalvero-q3 ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(kalvero-q3 PRIVATE kv_q3app)
set_target_properties(kalvero-q3 PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
install(TARGETS kalvero-q3 RUNTIME DESTINATION bin)

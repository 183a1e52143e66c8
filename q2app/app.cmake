# The kalvero-q2 program.
add_executable(kalvero-q2 ${CMAKE_CURRENT_LIST_DIR}/MainWindow/main.cpp)
target_link_libraries(kalvero-q2 PRIVATE kv_q2_main_window)
set_target_properties(kalvero-q2 PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
install(TARGETS kalvero-q2 RUNTIME DESTINATION bin)

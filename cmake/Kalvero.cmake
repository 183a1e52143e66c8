# Helpers shared by every folder's CMakeLists.txt.

# kalvero_library(<target> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# One static library per folder; the folder itself is the include root of its
# headers, and the source tree root lets code include "platform/core/Clock.h".
function(kalvero_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# kalvero_test(<target> LABELS ... SOURCES ... LIBS ... [UI] [DBUS] [FIXTURES ...] [ENV ...])
# One ctest entry per test program. Each runs through scripts/testenv, which
# gives it a private HOME and XDG folders and removes them afterwards.
function(kalvero_test target)
  cmake_parse_arguments(ARG "UI;DBUS" "" "LABELS;SOURCES;LIBS;FIXTURES;ENV" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  set(command ${PROJECT_SOURCE_DIR}/scripts/testenv)
  if(ARG_DBUS)
    list(APPEND command dbus-run-session --)
  endif()
  add_test(NAME ${target} COMMAND ${command} $<TARGET_FILE:${target}>)
  set(env "KALVERO_TIME_SCALE=0.05" "KALVERO_RESOURCES=${KALVERO_BUILD_RESOURCES}"
          "KALVERO_SOURCE_DIR=${PROJECT_SOURCE_DIR}" ${ARG_ENV})
  if(ARG_UI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${target} PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "${env}" TIMEOUT 300)
  if(ARG_FIXTURES)
    set_tests_properties(${target} PROPERTIES FIXTURES_REQUIRED "${ARG_FIXTURES}")
  endif()
endfunction()

# Helpers shared by every folder's CMakeLists.txt.

# kalvero_library(<target> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# One static library per folder; the folder itself is the include root of its
# headers, and the source tree root lets code include "platform/core/Clock.h".
function(kalvero_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  set_property(GLOBAL APPEND PROPERTY KALVERO_LIBRARIES ${target})
endfunction()

# kalvero_test(<target> LABELS ... SOURCES ... LIBS ... [UI] [DBUS] [FIXTURES ...] [ENV ...]
#              [SHARDS n])
# One ctest entry per test program, or with SHARDS n, n entries <target>_0 …
# that each run every n-th test of the program, so a long program spreads
# over the cores instead of running past its time-out on a busy machine.
# Each runs through scripts/testenv, which gives it a private HOME and XDG
# folders and removes them afterwards.
function(kalvero_test target)
  cmake_parse_arguments(ARG "UI;DBUS" "SHARDS" "LABELS;SOURCES;LIBS;FIXTURES;ENV" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  set(command ${PROJECT_SOURCE_DIR}/scripts/testenv)
  if(ARG_DBUS)
    list(APPEND command dbus-run-session --)
  endif()
  set(env "KALVERO_TIME_SCALE=0.05" "KALVERO_RESOURCES=${KALVERO_BUILD_RESOURCES}"
          "KALVERO_SOURCE_DIR=${PROJECT_SOURCE_DIR}" ${ARG_ENV})
  if(ARG_UI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  if(ARG_SHARDS)
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(index RANGE ${last})
      kalvero_add_test_entry(${target}_${index} ${target} "${command}"
        "${env};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}")
    endforeach()
  else()
    kalvero_add_test_entry(${target} ${target} "${command}" "${env}")
  endif()
endfunction()

# One ctest entry running the test program `target` with `env`; reads the
# calling kalvero_test's labels and fixtures.
function(kalvero_add_test_entry name target command env)
  add_test(NAME ${name} COMMAND ${command} $<TARGET_FILE:${target}>)
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "${env}" TIMEOUT 300)
  if(ARG_FIXTURES)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${ARG_FIXTURES}")
  endif()
endfunction()

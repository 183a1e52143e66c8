# Helpers shared by every folder's CMakeLists.txt.

# Gives every source of `target` a name of its own, KALVERO_UNITY_ID: in a
# unity build CMake defines it per file, otherwise it is one fixed name. A
# unity build compiles a folder's sources as one unit, where the unnamed
# namespaces of its files are one and the same; a file keeps names that may
# clash with another file's apart in
#   namespace { namespace KALVERO_UNITY_ID { ... } }
# and uses them as KALVERO_UNITY_ID::name.
function(kalvero_unity_id target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD_UNIQUE_ID KALVERO_UNITY_ID)
  target_compile_definitions(${target} PRIVATE
    "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:UNITY_BUILD>>>:KALVERO_UNITY_ID=kalvero_file_local>")
endfunction()

# Adds the folder `folder` (relative to the current one): a folder listed in
# a list of folders must have its CMakeLists.txt, or the configure fails
# naming it, rather than leaving its library out of the build unnoticed.
function(kalvero_add_folder folder)
  set(list_file ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
  if(NOT EXISTS ${list_file})
    message(FATAL_ERROR "${list_file} is missing: every folder of the tree's list of folders "
      "builds from its own CMakeLists.txt")
  endif()
  add_subdirectory(${folder})
endfunction()

# Adds the tests of `folder` (relative to the current tests folder), which
# mirrors a folder of the tree: a folder without tests has no such folder, and
# one that is there must have its CMakeLists.txt.
function(kalvero_add_test_folder folder)
  if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
    kalvero_add_folder(${folder})
  endif()
endfunction()

# kalvero_library(<target> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...] [CALLS_UP <header> ...])
# One static library per folder. Every library exports the source tree root,
# so code includes "platform/core/Clock.h" whatever its folder; which folders a
# library's code may include is what it links (test_layers reads the links
# from kalvero-layers.txt, written by kalvero_write_layers). CALLS_UP names
# the headers of a folder above that the library calls up through (an
# interface the folder above implements).
function(kalvero_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS;CALLS_UP" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  set_target_properties(${target} PROPERTIES KALVERO_CALLS_UP "${ARG_CALLS_UP}")
  kalvero_unity_id(${target})
  set_property(GLOBAL APPEND PROPERTY KALVERO_LIBRARIES ${target})
endfunction()

# kalvero_test(<target> LABELS ... SOURCES ... LIBS ... [UI] [DBUS] [THREADS] [FIXTURES ...]
#              [ENV ...] [SHARDS n])
# One ctest entry per test program, or with SHARDS n, n entries <target>_0 …
# that each run every n-th test of the program, so a long program spreads
# over the cores instead of running past its time-out on a busy machine.
# Each runs through scripts/testenv, which gives it a private HOME and XDG
# folders and removes them afterwards.
# THREADS marks a program whose code under test runs on more than one thread:
# it carries the label `threads`, and the ThreadSanitizer tree (the tsan
# preset) builds and runs these programs only (kalvero_threaded_tests).
function(kalvero_test target)
  cmake_parse_arguments(ARG "UI;DBUS;THREADS" "SHARDS" "LABELS;SOURCES;LIBS;FIXTURES;ENV" ${ARGN})
  if(ARG_THREADS)
    list(APPEND ARG_LABELS threads)
    set_property(GLOBAL APPEND PROPERTY KALVERO_THREADED_TESTS ${target})
  endif()
  add_executable(${target} ${ARG_SOURCES})
  kalvero_unity_id(${target})
  # The ThreadSanitizer tree runs the threaded programs only; the others stay
  # defined (other targets name them) but are neither built nor run there.
  if(KALVERO_TSAN AND NOT ARG_THREADS)
    set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
    return()
  endif()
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

# kalvero_program_test(<target> PROGRAM <program> PATH_VARIABLE <name>
#                      [ENV ...] [DEPENDS ...] <kalvero_test's arguments>)
# A test program that starts one of the suite's programs as users do, beside
# the simulator (kalvero-devsim): the variable PATH_VARIABLE and
# KALVERO_DEVSIM_BIN give their paths; both, and what the programs read as
# they start, are built first. ENV and DEPENDS add to those.
function(kalvero_program_test target)
  cmake_parse_arguments(ARG "" "PROGRAM;PATH_VARIABLE" "ENV;DEPENDS" ${ARGN})
  kalvero_test(${target} ${ARG_UNPARSED_ARGUMENTS}
    ENV "${ARG_PATH_VARIABLE}=$<TARGET_FILE:${ARG_PROGRAM}>"
        "KALVERO_DEVSIM_BIN=$<TARGET_FILE:kalvero-devsim>" ${ARG_ENV})
  add_dependencies(${target} ${ARG_PROGRAM} kalvero-devsim kalvero_definitions kv_images kv_strings
    ${ARG_DEPENDS})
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

# The targets defined in `dir` and the folders below it.
function(kalvero_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    kalvero_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The folders (relative to the source root) of the sources of `target` that
# are in the source tree.
function(kalvero_source_folders target out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(folders)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE path)
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${path} NORMALIZE generated)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${path} NORMALIZE inside)
    if(inside AND NOT generated)
      cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
      cmake_path(GET path PARENT_PATH folder)
      list(APPEND folders ${folder})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# Whether `target`, or a library of ours it links, links a Qt GUI module.
function(kalvero_links_qt_gui target out)
  set(gui_modules Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Svg Qt6::SvgWidgets Qt6::OpenGL
    Qt6::OpenGLWidgets)
  get_property(libraries GLOBAL PROPERTY KALVERO_LIBRARIES)
  set(open ${target})
  set(seen ${target})
  set(gui 0)
  while(open)
    list(POP_BACK open next)
    get_target_property(links ${next} LINK_LIBRARIES)
    foreach(link IN LISTS links)
      if(link IN_LIST gui_modules)
        set(gui 1)
      elseif(link IN_LIST libraries AND NOT link IN_LIST seen)
        list(APPEND seen ${link})
        list(APPEND open ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${gui} PARENT_SCOPE)
endfunction()

# kalvero_write_layers(<file>)
# Writes the layers of the tree as the build defines them, for test_layers:
# one line per library and program of the source tree (tests and benchmarks
# aside), its fields separated by tabs and their items by commas ("-" when
# empty):
#   library|program  <target>  <folders>  <qt-gui 0|1>  <libraries it links>  <CALLS_UP headers>
# Libraries come in the order they were defined, bottom-up: the order of
# KALVERO_FOLDERS and of each program's list of folders.
function(kalvero_write_layers file)
  get_property(libraries GLOBAL PROPERTY KALVERO_LIBRARIES)
  kalvero_targets_below(${PROJECT_SOURCE_DIR} all_targets)
  set(programs)
  foreach(target IN LISTS all_targets)
    get_target_property(type ${target} TYPE)
    get_target_property(dir ${target} SOURCE_DIR)
    cmake_path(RELATIVE_PATH dir BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE relative)
    if(type STREQUAL "EXECUTABLE" AND NOT relative MATCHES "^(tests|bench)(/|$)")
      list(APPEND programs ${target})
    endif()
  endforeach()
  set(text "")
  foreach(target IN LISTS libraries programs)
    if(target IN_LIST libraries)
      set(kind library)
    else()
      set(kind program)
    endif()
    kalvero_source_folders(${target} folders)
    kalvero_links_qt_gui(${target} gui)
    get_target_property(links ${target} LINK_LIBRARIES)
    set(linked)
    foreach(link IN LISTS links)
      if(link IN_LIST libraries)
        list(APPEND linked ${link})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES linked)
    get_target_property(calls_up ${target} KALVERO_CALLS_UP)
    set(fields ${kind} ${target})
    foreach(list IN ITEMS folders gui linked calls_up)
      if("${${list}}" STREQUAL "" OR "${${list}}" MATCHES "-NOTFOUND$")
        list(APPEND fields "-")
      else()
        string(REPLACE ";" "," joined "${${list}}")
        list(APPEND fields "${joined}")
      endif()
    endforeach()
    string(REPLACE ";" "\t" line "${fields}")
    string(APPEND text "${line}\n")
  endforeach()
  file(WRITE ${file}.tmp "${text}")
  file(COPY_FILE ${file}.tmp ${file} ONLY_IF_DIFFERENT)
endfunction()

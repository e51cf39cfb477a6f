# Layers of the program.  Each folder of product code is one layer and names the layers below it that it
# may use; nothing may use a layer above it:
#
#   korvel.exe:  foundation <- model <- forms <- shell <- the program's entry (main_win.cpp)
#   report.dll:  foundation <- reportlib <- viewer, reports <- the DLL's entry points (exports_win.cpp)
#
# A folder joins the build with a CMakeLists.txt of its own that calls korvel_layer(); nothing else is
# edited.  The layer test (tests/check_layers.cmake, ctest entry "Layers.*") reads the rules recorded here and
# fails when a file includes a header of a layer it may not use.

set_property(GLOBAL PROPERTY KORVEL_LAYERS "")
set_property(GLOBAL PROPERTY KORVEL_TEST_LAYERS "")

# korvel_declare_layer(<name> [DIR <folder>] [USES <layers...>] [FILES <files...>] [TEST_SUPPORT])
# Records a layer's rules for the layer test without building anything.  DIR defaults to the current
# folder.  FILES (relative to DIR) makes the layer exactly those files, as for a program's entry point
# that lives in the folder of the layer below it; otherwise every file under DIR belongs to the layer except
# the files another layer of the same folder claims.  The tests of every layer (files under its tests/) may
# also use a TEST_SUPPORT layer (testing/).
function(korvel_declare_layer name)
  cmake_parse_arguments(L "TEST_SUPPORT" "DIR" "USES;FILES" ${ARGN})
  if(NOT L_DIR)
    set(L_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set_property(GLOBAL APPEND PROPERTY KORVEL_LAYERS ${name})
  if(L_TEST_SUPPORT)
    set_property(GLOBAL APPEND PROPERTY KORVEL_TEST_LAYERS ${name})
  endif()
  set_property(GLOBAL PROPERTY KORVEL_LAYER_${name}_DIR ${L_DIR})
  set_property(GLOBAL PROPERTY KORVEL_LAYER_${name}_USES "${L_USES}")
  set_property(GLOBAL PROPERTY KORVEL_LAYER_${name}_FILES "${L_FILES}")
endfunction()

# korvel_layer(<name> [USES <lower layers...>] [EXCLUDE <files...>] [RECURSE] [LIBS <libraries...>])
#
# Builds the folder's sources into the static library <name> and its tests into test programs:
#  - sources: *.cpp of the folder (RECURSE: of its subfolders too, e.g. reports/<area>/), less EXCLUDE (for
#    files that belong to a program, see korvel_program); "*_win.cpp" files are Windows-only and left out of
#    a native (host) build;
#  - the library's headers are found by name from the folder; it links the layers named in USES (which may
#    be missing from the build: a folder joins it as its first code arrives) and LIBS;
#  - tests/*.cpp (RECURSE: also <subfolder>/tests/*.cpp) become <name>_tests, except "*_gui_win.cpp": tests that show windows and move the focus share
#    one desktop with every other such test, so they form <name>_gui_tests, which never runs beside another
#    window-showing test.  A folder adds what its tests need beyond that to these targets after the call
#    (if(TARGET <name>_tests) ...).
# Sources are collected by pattern so that parallel work on separate concerns never edits a CMakeLists.
function(korvel_layer name)
  cmake_parse_arguments(L "RECURSE" "" "USES;EXCLUDE;LIBS" ${ARGN})
  korvel_declare_layer(${name} USES ${L_USES})

  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  if(L_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/tests/")
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  endif()
  foreach(file ${L_EXCLUDE})
    list(REMOVE_ITEM sources ${dir}/${file})
  endforeach()
  if(NOT WIN32)
    list(FILTER sources EXCLUDE REGEX "_win\\.cpp$")
  endif()
  if(NOT sources)
    return()
  endif()

  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${dir})
  foreach(lower ${L_USES})
    target_link_libraries(${name} PUBLIC $<TARGET_NAME_IF_EXISTS:${lower}>)
  endforeach()
  if(L_LIBS)
    target_link_libraries(${name} PUBLIC ${L_LIBS})
  endif()

  if(L_RECURSE)
    # reports/<area>/tests/ as well as the folder's own tests/
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${dir}/tests/*.cpp ${dir}/*/tests/*.cpp)
  else()
    file(GLOB tests CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
  endif()
  set(gui_tests ${tests})
  list(FILTER gui_tests INCLUDE REGEX "_gui_win\\.cpp$")
  list(FILTER tests EXCLUDE REGEX "_gui_win\\.cpp$")
  if(NOT WIN32)
    list(FILTER tests EXCLUDE REGEX "_win\\.cpp$")
    set(gui_tests)
  endif()
  if(tests)
    korvel_add_test(${name}_tests SOURCES ${tests} LIBS ${name})
  endif()
  if(gui_tests)
    korvel_add_test(${name}_gui_tests SOURCES ${gui_tests} LIBS ${name} RESOURCE_LOCK desktop)
  endif()
endfunction()

# korvel_program(<target> EXECUTABLE|SHARED SOURCES <files...> USES <layers...> [LIBS <libraries...>])
# A program (korvel.exe, report.dll) built from its entry-point files on top of the layers it names.  The
# entry files count as a layer of their own for the layer test, so they may use every layer they link; the
# folder's korvel_layer() call leaves them out with EXCLUDE.  Windows only.
function(korvel_program target kind)
  cmake_parse_arguments(P "" "" "SOURCES;USES;LIBS" ${ARGN})
  set(files)
  foreach(src ${P_SOURCES})
    get_filename_component(src_name ${src} NAME)
    list(APPEND files ${src_name})
  endforeach()
  korvel_declare_layer(${target} USES ${P_USES} FILES ${files})
  if(NOT WIN32)
    return()
  endif()
  if(kind STREQUAL "EXECUTABLE")
    add_executable(${target} WIN32 ${P_SOURCES})
  elseif(kind STREQUAL "SHARED")
    add_library(${target} SHARED ${P_SOURCES})
    set_target_properties(${target} PROPERTIES PREFIX "")
  else()
    message(FATAL_ERROR "korvel_program(${target}): kind must be EXECUTABLE or SHARED, not ${kind}")
  endif()
  foreach(lower ${P_USES})
    target_link_libraries(${target} PRIVATE $<TARGET_NAME_IF_EXISTS:${lower}>)
  endforeach()
  if(P_LIBS)
    target_link_libraries(${target} PRIVATE ${P_LIBS})
  endif()
endfunction()

# Writes the recorded rules for the layer test and registers it; called once, after every folder joined.
function(korvel_add_layer_test)
  if(NOT KORVEL_TESTS)
    return()
  endif()
  get_property(layers GLOBAL PROPERTY KORVEL_LAYERS)
  get_property(test_layers GLOBAL PROPERTY KORVEL_TEST_LAYERS)
  set(text "# Written by cmake/layers.cmake: the layers of the build and the layers each may use.\n")
  string(APPEND text "set(KORVEL_LAYERS \"${layers}\")\n")
  string(APPEND text "set(KORVEL_TEST_LAYERS \"${test_layers}\")\n")
  foreach(layer ${layers})
    foreach(what DIR USES FILES)
      get_property(value GLOBAL PROPERTY KORVEL_LAYER_${layer}_${what})
      string(APPEND text "set(KORVEL_LAYER_${layer}_${what} \"${value}\")\n")
    endforeach()
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/layers_rules.cmake "${text}")
  set(checker ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake)
  add_test(NAME Layers.NoFileIncludesAHeaderOfAHigherLayer
           COMMAND ${CMAKE_COMMAND} -DRULES=${CMAKE_BINARY_DIR}/layers_rules.cmake -P ${checker})
  # The checker itself, on a small tree where one file reaches up: it must name that file and only it.
  set(fixture ${PROJECT_SOURCE_DIR}/cmake/tests/layers)
  add_test(NAME Layers.CheckerNamesAnUpwardInclude
           COMMAND ${CMAKE_COMMAND} -DRULES=${fixture}/rules.cmake -DROOT=${fixture} -P ${checker})
  set_tests_properties(Layers.CheckerNamesAnUpwardInclude PROPERTIES
    PASS_REGULAR_EXPRESSION "low/bad\\.cpp: includes \"high\\.h\" of layer high.*low/bad_support\\.cpp: includes \"support\\.h\" of layer testing"
    FAIL_REGULAR_EXPRESSION "low/ok\\.cpp|high/uses_low\\.cpp|tests/uses_testing\\.cpp|app_main\\.cpp")
  set_tests_properties(Layers.NoFileIncludesAHeaderOfAHigherLayer Layers.CheckerNamesAnUpwardInclude
                       PROPERTIES TIMEOUT 60)
endfunction()

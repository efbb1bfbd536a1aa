# velmora_unit_test(NAME name SOURCES ... LIBS ...)
#   A GoogleTest program of pure logic, built natively (with the sanitizers).
function(velmora_unit_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
endfunction()

# velmora_windows_test(NAME name TARGET exe-target [SCREEN WxH] [SHARDS n]
#                      [COST seconds] [ARGS ...])
#   A Windows test program run under Wine (scripts/wine-run), on a virtual
#   desktop of the given size, in one of the Wine test lanes: ctest hands each
#   running test a lane of its own as a resource ("wine"), so tests run side
#   by side, each lane with its own Wine prefix, wineserver and Xvfb.
#   SHARDS splits the program's tests into n ctest entries (GoogleTest's
#   sharding, name_1ofn ...), so that no one entry runs much longer than the
#   rest; COST, about the seconds one entry takes, lets ctest start the long
#   ones first. The 32-bit build's tests are named with VELMORA_TEST_SUFFIX
#   (_x86) and are skipped where Wine cannot run 32-bit programs
#   (scripts/wine-run exits with 77 then).
set(VELMORA_TEST_SUFFIX "" CACHE STRING "Appended to the names of this build's Windows tests")
set(VELMORA_LANES_DIR ${CMAKE_BINARY_DIR}/wine-lanes CACHE PATH "Where scripts/wine-run keeps the Wine test lanes")
function(velmora_windows_test)
  cmake_parse_arguments(T "" "NAME;TARGET;SCREEN;SHARDS;COST" "ARGS" ${ARGN})
  if(NOT T_SCREEN)
    set(T_SCREEN 1024x768)
  endif()
  if(NOT T_SHARDS)
    set(T_SHARDS 1)
  endif()
  set(_env "VELMORA_SCREEN=${T_SCREEN}" "VELMORA_BUILD_DIR=${PROJECT_BINARY_DIR}"
           "VELMORA_LANES_DIR=${VELMORA_LANES_DIR}")
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    list(APPEND _env VELMORA_NEEDS_WINE32=1)
  endif()
  set(_properties RESOURCE_GROUPS wine:1 TIMEOUT 600 SKIP_RETURN_CODE 77)
  if(T_COST)
    list(APPEND _properties COST ${T_COST})
  endif()
  set(_runner ${PROJECT_SOURCE_DIR}/scripts/wine-run)
  string(REPLACE ";" " " _args "${T_ARGS}")
  string(REPLACE ";" " " _propertyText "${_properties}")
  foreach(_shard RANGE 1 ${T_SHARDS})
    set(_shardEnv ${_env})
    if(T_SHARDS GREATER 1)
      set(_name ${T_NAME}_${_shard}of${T_SHARDS}${VELMORA_TEST_SUFFIX})
      math(EXPR _index "${_shard} - 1")
      list(APPEND _shardEnv GTEST_TOTAL_SHARDS=${T_SHARDS} GTEST_SHARD_INDEX=${_index})
    else()
      set(_name ${T_NAME}${VELMORA_TEST_SUFFIX})
    endif()
    add_test(NAME ${_name} COMMAND ${T_TARGET} ${T_ARGS})
    set_tests_properties(${_name} PROPERTIES ENVIRONMENT "${_shardEnv}" ${_properties})
    # The same test, written out for the native build's ctest run.
    string(REPLACE ";" "$<SEMICOLON>" _envList "${_shardEnv}")
    set(_line "add_test(${_name} \"${_runner}\" \"$<TARGET_FILE:${T_TARGET}>\" ${_args})\n")
    string(APPEND _line "set_tests_properties(${_name} PROPERTIES ENVIRONMENT \"${_envList}\" ${_propertyText})\n")
    set_property(GLOBAL APPEND_STRING PROPERTY VELMORA_WINDOWS_TESTS "${_line}")
  endforeach()
endfunction()

# Writes the list of Windows tests for the native build to pick up.
function(velmora_write_windows_test_list)
  get_property(_tests GLOBAL PROPERTY VELMORA_WINDOWS_TESTS)
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/windows-tests.cmake CONTENT "${_tests}")
endfunction()

# clang-tidy over every source of the product, with the checks in .clang-tidy,
# as a step of the native build: one step per source (scripts/lint), which
# runs again only when the source or a header it reads has changed. A finding
# stops the build. Pure code is linted as it is built natively; the Win32 glue
# as the Windows build compiles it, with the MinGW target, its definitions and
# its C++ library's headers, so the native build (scripts/test --native)
# lints both halves without building the Windows one.
option(VELMORA_LINT "Lint the product's sources with clang-tidy as part of the build" ON)
if(NOT VELMORA_LINT)
  return()
endif()

find_program(VELMORA_CLANG_TIDY NAMES clang-tidy clang-tidy-14 REQUIRED)
find_program(VELMORA_LINT_CLANGXX NAMES clang++ clang++-14 REQUIRED)
find_program(VELMORA_LINT_MINGW_CXX NAMES x86_64-w64-mingw32-g++-posix REQUIRED)

# Where the MinGW compiler finds its C++ library: clang knows the MinGW
# target's C headers, not the C++ headers that come with MinGW's g++.
execute_process(COMMAND ${VELMORA_LINT_MINGW_CXX} -xc++ -E -v /dev/null
                OUTPUT_QUIET ERROR_VARIABLE _mingwSearch)
string(REGEX MATCH "search starts here:\n(.*)End of search list" _mingwSearch "${_mingwSearch}")
string(REPLACE "\n" ";" _mingwDirs "${CMAKE_MATCH_1}")
set(_mingwCxxDirs)
foreach(_dir IN LISTS _mingwDirs)
  string(STRIP "${_dir}" _dir)
  if(_dir MATCHES "/c\\+\\+")
    list(APPEND _mingwCxxDirs -isystem ${_dir})
  endif()
endforeach()
if(NOT _mingwCxxDirs)
  message(FATAL_ERROR "Lint: ${VELMORA_LINT_MINGW_CXX} names no C++ library headers")
endif()

include(VelmoraWindowsDefinitions)
list(TRANSFORM VELMORA_WINDOWS_DEFINITIONS PREPEND -D OUTPUT_VARIABLE _windowsDefinitions)
set(_coreArguments -std=c++17 -I${PROJECT_SOURCE_DIR})
set(_glueArguments --target=x86_64-w64-mingw32 -std=c++17 -fno-exceptions -fno-rtti ${_windowsDefinitions}
                   -I${PROJECT_SOURCE_DIR} ${_mingwCxxDirs})

file(GLOB_RECURSE _lintSources CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
     ${PROJECT_SOURCE_DIR}/launcher/*.cpp ${PROJECT_SOURCE_DIR}/servicebar/*.cpp ${PROJECT_SOURCE_DIR}/links/*.cpp)
set(_stamps)
foreach(_source IN LISTS _lintSources)
  if(_source MATCHES "/core/")
    set(_arguments ${_coreArguments})
  else()
    set(_arguments ${_glueArguments})
  endif()
  set(_stamp ${CMAKE_BINARY_DIR}/lint/${_source}.stamp)
  get_filename_component(_stampDir ${_stamp} DIRECTORY)
  file(MAKE_DIRECTORY ${_stampDir})
  add_custom_command(OUTPUT ${_stamp}
    COMMAND ${CMAKE_COMMAND} -E env VELMORA_CLANG_TIDY=${VELMORA_CLANG_TIDY}
            VELMORA_LINT_CLANGXX=${VELMORA_LINT_CLANGXX}
            ${PROJECT_SOURCE_DIR}/scripts/lint ${_stamp} ${PROJECT_SOURCE_DIR}/${_source} ${_arguments}
    DEPENDS ${PROJECT_SOURCE_DIR}/${_source} ${PROJECT_SOURCE_DIR}/scripts/lint ${PROJECT_SOURCE_DIR}/.clang-tidy
    DEPFILE ${_stamp}.d
    COMMENT "Linting ${_source}"
    VERBATIM)
  list(APPEND _stamps ${_stamp})
endforeach()
add_custom_target(velmora_lint ALL DEPENDS ${_stamps})

# velmora_core_library(name sources...)
#   A library of pure logic, from a subsystem's core/ folder. The native build
#   checks the product's includes before it compiles one (scripts/check-includes):
#   pure code that includes Win32, even through another header, or an include
#   that runs back up, stops the build.
if(NOT WIN32 AND NOT TARGET velmora_include_check)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  file(GLOB_RECURSE _velmora_product_sources CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/launcher/*.h ${PROJECT_SOURCE_DIR}/launcher/*.cpp
       ${PROJECT_SOURCE_DIR}/servicebar/*.h ${PROJECT_SOURCE_DIR}/servicebar/*.cpp
       ${PROJECT_SOURCE_DIR}/links/*.h ${PROJECT_SOURCE_DIR}/links/*.cpp
       ${PROJECT_SOURCE_DIR}/common/*.h ${PROJECT_SOURCE_DIR}/common/*.cpp)
  set(_stamp ${CMAKE_BINARY_DIR}/include-check.stamp)
  add_custom_command(OUTPUT ${_stamp}
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/check-includes ${PROJECT_SOURCE_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${_stamp}
    DEPENDS ${_velmora_product_sources} ${PROJECT_SOURCE_DIR}/scripts/check-includes
    COMMENT "Checking the product's includes"
    VERBATIM)
  add_custom_target(velmora_include_check DEPENDS ${_stamp})
endif()

# A core of headers alone (no sources) is an interface library.
function(velmora_core_library name)
  if(NOT ARGN)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    if(NOT WIN32)
      add_dependencies(${name} velmora_include_check)
    endif()
    return()
  endif()
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(WIN32)
    velmora_product_targets(${name})
  else()
    add_dependencies(${name} velmora_include_check)
  endif()
endfunction()

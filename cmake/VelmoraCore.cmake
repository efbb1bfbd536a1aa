# velmora_core_library(name sources...)
#   A library of pure logic, from a subsystem's core/ folder. Both builds, the
#   native one and each Windows one, check the includes before they compile one
#   (scripts/check-includes): pure code that includes Win32, even through
#   another header, an include that runs back up, product code that includes a
#   test, or a benchmark that does, stops the build.
if(NOT TARGET velmora_include_check)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(_velmora_checked_sources)
  foreach(_area IN ITEMS launcher servicebar links common bench support tests)
    file(GLOB_RECURSE _found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${_area}/*.h ${PROJECT_SOURCE_DIR}/${_area}/*.cpp)
    list(APPEND _velmora_checked_sources ${_found})
  endforeach()
  set(_stamp ${CMAKE_BINARY_DIR}/include-check.stamp)
  add_custom_command(OUTPUT ${_stamp}
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/check-includes ${PROJECT_SOURCE_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${_stamp}
    DEPENDS ${_velmora_checked_sources} ${PROJECT_SOURCE_DIR}/scripts/check-includes
    COMMENT "Checking the includes"
    VERBATIM)
  add_custom_target(velmora_include_check DEPENDS ${_stamp})
endif()

# A core of headers alone (no sources) is an interface library.
function(velmora_core_library name)
  if(NOT ARGN)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    add_dependencies(${name} velmora_include_check)
    return()
  endif()
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  add_dependencies(${name} velmora_include_check)
  if(WIN32)
    velmora_product_targets(${name})
  endif()
endfunction()

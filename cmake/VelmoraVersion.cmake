# Reads the program's version from resources/version.h, the header its
# version record is compiled from, so that CMake and the release script name
# the same version as the file's properties. Sets VELMORA_VERSION ("1.2.3.4").
set(_header ${CMAKE_CURRENT_LIST_DIR}/../resources/version.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_header})
file(STRINGS ${_header} _lines REGEX "^#define VELMORA_VERSION_")
set(_parts)
foreach(part IN ITEMS MAJOR MINOR PATCH BUILD)
  string(REGEX MATCH "#define VELMORA_VERSION_${part} ([0-9]+)" _found "${_lines}")
  if(NOT _found)
    message(FATAL_ERROR "resources/version.h defines no VELMORA_VERSION_${part}")
  endif()
  list(APPEND _parts ${CMAKE_MATCH_1})
endforeach()
list(JOIN _parts "." VELMORA_VERSION)
# The text shown as FileVersion and ProductVersion sits beside the numbers the
# resource compiler needs as numbers; both must say the same.
string(REGEX MATCH "#define VELMORA_VERSION_TEXT \"([^\"]*)\"" _found "${_lines}")
if(NOT CMAKE_MATCH_1 STREQUAL VELMORA_VERSION)
  message(FATAL_ERROR "resources/version.h: VELMORA_VERSION_TEXT is \"${CMAKE_MATCH_1}\", "
                      "but the numbers say ${VELMORA_VERSION}")
endif()

# brimlake_windows_resources(<target>): compiles the executable's resources into <target>, with
# the product name and version read from src/config/identity.hpp so they are written down once.
function(brimlake_windows_resources target)
  file(READ ${PROJECT_SOURCE_DIR}/src/config/identity.hpp identity)
  string(REGEX MATCH "kProductName = \"([^\"]+)\"" _ "${identity}")
  set(BRIMLAKE_RC_PRODUCT "${CMAKE_MATCH_1}")
  string(REGEX MATCH "kVersionText = \"([0-9]+)\\.([0-9]+)\\.([0-9]+)\"" _ "${identity}")
  set(BRIMLAKE_RC_VERSION "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3}")
  set(BRIMLAKE_RC_VERSION_COMMAS "${CMAKE_MATCH_1},${CMAKE_MATCH_2},${CMAKE_MATCH_3}")
  if(NOT BRIMLAKE_RC_PRODUCT OR NOT CMAKE_MATCH_3 MATCHES "^[0-9]+$")
    message(FATAL_ERROR "cannot read the product name and version from src/config/identity.hpp")
  endif()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/resources/brimlake.rc)
  configure_file(${PROJECT_SOURCE_DIR}/src/resources/brimlake.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  # windres looks for the files the script names in these folders.
  set_property(SOURCE ${rc} APPEND PROPERTY INCLUDE_DIRECTORIES
               ${PROJECT_SOURCE_DIR}/icons ${PROJECT_SOURCE_DIR}/src/resources)
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS
               ${PROJECT_SOURCE_DIR}/icons/icon.ico ${PROJECT_SOURCE_DIR}/src/resources/brimlake.manifest)
endfunction()

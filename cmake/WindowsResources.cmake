# brimlake_windows_resources(<target>): compiles the executable's resources into <target>, with
# the product name and version of cmake/Version.cmake (read from src/config/identity.hpp).
function(brimlake_windows_resources target)
  set(BRIMLAKE_RC_PRODUCT "${BRIMLAKE_PRODUCT_NAME}")
  set(BRIMLAKE_RC_VERSION "${PROJECT_VERSION}")
  set(BRIMLAKE_RC_VERSION_COMMAS
      "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH}")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/resources/brimlake.rc)
  configure_file(${PROJECT_SOURCE_DIR}/src/resources/brimlake.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  # windres looks for the files the script names in these folders.
  set_property(SOURCE ${rc} APPEND PROPERTY INCLUDE_DIRECTORIES
               ${PROJECT_SOURCE_DIR}/icons ${PROJECT_SOURCE_DIR}/src/resources)
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS
               ${PROJECT_SOURCE_DIR}/icons/icon.ico ${PROJECT_SOURCE_DIR}/src/resources/brimlake.manifest)
endfunction()

# The product name and version are written once, in src/config/identity.hpp, where the program
# compiles them in. Read here before project(), they become the project's version and so the
# version of the Windows resources and of both installable packages.
set(brimlake_identity_header ${CMAKE_CURRENT_LIST_DIR}/../src/config/identity.hpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${brimlake_identity_header})
file(READ ${brimlake_identity_header} brimlake_identity)
string(REGEX MATCH "kProductName = \"([^\"]+)\"" _ "${brimlake_identity}")
set(BRIMLAKE_PRODUCT_NAME "${CMAKE_MATCH_1}")
# Packages and resources need a plain MAJOR.MINOR.PATCH; a pre-release suffix stops the build
# here rather than being dropped from one of them.
string(REGEX MATCH "kVersionText = \"([0-9]+\\.[0-9]+\\.[0-9]+)\"" _ "${brimlake_identity}")
set(BRIMLAKE_VERSION "${CMAKE_MATCH_1}")
if(NOT BRIMLAKE_PRODUCT_NAME OR NOT BRIMLAKE_VERSION)
  message(FATAL_ERROR "src/config/identity.hpp must define kProductName and a MAJOR.MINOR.PATCH "
                      "kVersionText")
endif()

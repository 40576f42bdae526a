# Project-wide warning set; CI turns warnings into errors with BRIMLAKE_WERROR.
function(brimlake_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                         -Wno-sign-conversion -Wnon-virtual-dtor -Wold-style-cast)
  # GCC 12 reports impossible overlaps inside libstdc++'s string concatenation at -O3
  # (GCC bug 105651); the warning says nothing about our code there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(BRIMLAKE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

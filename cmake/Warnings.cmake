# Project-wide warning set; CI turns warnings into errors with BRIMLAKE_WERROR.
function(brimlake_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                         -Wno-sign-conversion -Wnon-virtual-dtor -Wold-style-cast)
  if(BRIMLAKE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

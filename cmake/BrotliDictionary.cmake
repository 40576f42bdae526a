# The static dictionary of Brotli streams (122,784 bytes) is not kept in the tree: the build takes it
# from the build machine's libbrotlicommon, which holds it as plain bytes, and checks it against the
# pinned SHA-256 below. The search ignores a cross build's sysroot: the library is only read, never
# linked, so the build machine's copy serves any target.
set(BRIMLAKE_BROTLI_DICTIONARY_SHA256
    "20e42eb1b511c21806d4d227d07e5dd06877d8ce7b3a817f378f313653f35c70")
set(BRIMLAKE_BROTLI_DICTIONARY_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/brotli_dictionary_source.cmake")

find_file(BRIMLAKE_BROTLICOMMON_LIBRARY
  NAMES libbrotlicommon.so.1
  PATHS /usr/lib/x86_64-linux-gnu /usr/lib64 /usr/lib /usr/local/lib
  NO_CMAKE_FIND_ROOT_PATH
  DOC "The build machine's libbrotlicommon shared library, read for the Brotli static dictionary")
if(NOT BRIMLAKE_BROTLICOMMON_LIBRARY)
  message(FATAL_ERROR "The Brotli static dictionary is taken from the build machine's "
          "libbrotlicommon.so.1 (Debian package libbrotli1), which was not found. Install it or set "
          "BRIMLAKE_BROTLICOMMON_LIBRARY to its path.")
endif()

# brimlake_brotli_dictionary_source(<out_var>): stores in <out_var> the path of a generated source
# defining brimlake::brotli::static_dictionary().
function(brimlake_brotli_dictionary_source out_var)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/generated/brotli_dictionary_bytes.cpp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -DLIBRARY=${BRIMLAKE_BROTLICOMMON_LIBRARY} -DOUTPUT=${output}
            -DSHA256=${BRIMLAKE_BROTLI_DICTIONARY_SHA256} -P "${BRIMLAKE_BROTLI_DICTIONARY_SCRIPT}"
    DEPENDS "${BRIMLAKE_BROTLICOMMON_LIBRARY}" "${BRIMLAKE_BROTLI_DICTIONARY_SCRIPT}"
    COMMENT "Taking the Brotli static dictionary from ${BRIMLAKE_BROTLICOMMON_LIBRARY}"
    VERBATIM)
  set(${out_var} "${output}" PARENT_SCOPE)
endfunction()

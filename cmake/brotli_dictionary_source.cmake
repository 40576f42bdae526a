# cmake -DLIBRARY=libbrotlicommon.so.1 -DOUTPUT=file.cpp -DSHA256=<hex> -P brotli_dictionary_source.cmake
# Finds the Brotli static dictionary in the library (it starts with "timedownlifeleft"), checks its
# SHA-256 and writes a C++ source that defines it.
set(size 122784)
set(start_text "timedownlifeleft")

string(HEX "${start_text}" start_hex)
file(READ "${LIBRARY}" library_hex HEX)
# A hex match at an odd position would straddle bytes; look on past it.
set(searched 0)
set(offset -1)
while(offset EQUAL -1)
  string(SUBSTRING "${library_hex}" ${searched} -1 rest)
  string(FIND "${rest}" "${start_hex}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${LIBRARY} holds no Brotli static dictionary (no \"${start_text}\")")
  endif()
  math(EXPR position "${searched} + ${found}")
  if(position MATCHES "[02468]$")
    math(EXPR offset "${position} / 2")
  else()
    math(EXPR searched "${position} + 1")
  endif()
endwhile()

# CMake strings cannot hold NUL bytes, and the dictionary has some, so the bytes are copied through
# a file:// transfer of the byte range: a local read, which is then hashed as the bytes they are.
set(binary "${OUTPUT}.bin")
math(EXPR last "${offset} + ${size} - 1")
file(DOWNLOAD "file://${LIBRARY}" "${binary}" RANGE_START ${offset} RANGE_END ${last} STATUS status)
list(GET status 0 status_code)
file(SIZE "${binary}" copied)
if(NOT status_code EQUAL 0 OR NOT copied EQUAL size)
  file(REMOVE "${binary}")
  message(FATAL_ERROR "Could not copy the Brotli static dictionary out of ${LIBRARY}: ${status}")
endif()
file(SHA256 "${binary}" actual)
if(NOT actual STREQUAL SHA256)
  file(REMOVE "${binary}")
  message(FATAL_ERROR "The Brotli static dictionary in ${LIBRARY} has SHA-256 ${actual}, not the "
          "pinned ${SHA256}: this library is not a Brotli library with the standard dictionary.")
endif()

# An array, not a string literal: the literal would be longer than compilers must accept.
file(READ "${binary}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
string(REPEAT "'\\\\x[0-9a-f][0-9a-f]'," 16 line_pattern)  # CMake's regular expressions have no {n}
string(REGEX REPLACE "(${line_pattern})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${LIBRARY} when building; do not edit.
#include <string_view>

#include \"brotli/brotli_dictionary.hpp\"

namespace brimlake::brotli {
namespace {
constexpr char kBytes[kDictionarySize] = {
    ${bytes}};
}  // namespace

std::string_view static_dictionary() { return {kBytes, kDictionarySize}; }

}  // namespace brimlake::brotli
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp" "${binary}")

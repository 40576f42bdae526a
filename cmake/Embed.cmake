# Turns a file into a C++ source that defines `const std::string_view NAME` in namespace
# brimlake::embedded, so scripts and pages stay real files in the tree and are compiled in.
set(BRIMLAKE_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/embed_file.cmake")

function(brimlake_embed_file out_var symbol input)
  get_filename_component(input_abs "${input}" ABSOLUTE)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input_abs} -DOUTPUT=${output} -DSYMBOL=${symbol}
            -P "${BRIMLAKE_EMBED_SCRIPT}"
    DEPENDS "${input_abs}" "${BRIMLAKE_EMBED_SCRIPT}"
    COMMENT "Embedding ${input}"
    VERBATIM)
  set(${out_var} "${output}" PARENT_SCOPE)
endfunction()

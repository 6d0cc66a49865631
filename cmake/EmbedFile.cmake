# vantelo_embed_file(<out.cpp> <input> <symbol>)
# Generates a C++ source that defines
#   extern const unsigned char <symbol>_data[]; extern const std::size_t <symbol>_size;
# holding the input file's bytes, regenerated whenever the input changes.
function(vantelo_embed_file out input symbol)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${out} -DSYMBOL=${symbol}
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFileScript.cmake
    DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/EmbedFileScript.cmake
    VERBATIM)
endfunction()

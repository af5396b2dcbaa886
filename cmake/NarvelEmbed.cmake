# narvel_embed_text(OUT_CPP SYMBOL FILE): writes a C++ file that holds FILE's
# contents as `extern const char* const SYMBOL` in namespace narvel::embedded.
function(narvel_embed_text out_cpp symbol file)
    add_custom_command(
        OUTPUT ${out_cpp}
        COMMAND ${CMAKE_COMMAND} -DIN=${file} -DOUT=${out_cpp} -DSYMBOL=${symbol}
                -P ${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake
        DEPENDS ${file} ${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake
        COMMENT "Embedding ${file}"
        VERBATIM)
endfunction()

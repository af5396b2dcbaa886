# narvel_embed_text(OUT_CPP SYMBOL FILE): writes a C++ file that holds FILE's
# contents as `extern const char* const SYMBOL` in namespace narvel::embedded.
# The script is found beside this file, so that any project including it (the
# bench too) embeds the same way.
function(narvel_embed_text out_cpp symbol file)
    add_custom_command(
        OUTPUT ${out_cpp}
        COMMAND ${CMAKE_COMMAND} -DIN=${file} -DOUT=${out_cpp} -DSYMBOL=${symbol}
                -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/EmbedText.cmake
        DEPENDS ${file} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/EmbedText.cmake
        COMMENT "Embedding ${file}"
        VERBATIM)
endfunction()

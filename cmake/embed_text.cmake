# Builds text files into the program: each becomes a C++ character array holding the
# file's bytes unchanged (line ends, UTF-8 and all), ended by a NUL.
#
# include() it for satz_embed_text(<source-var> <symbol> <file>): sets <source-var> to a
# generated source that defines `extern const char <symbol>[]`, made again whenever the
# file changes. The build runs this same file as a script (-P) with INPUT, OUTPUT and
# SYMBOL to write that source.

if(CMAKE_SCRIPT_MODE_FILE)
    file(READ "${INPUT}" hex HEX)
    # Every byte as a \xNN escape, so no byte of the file can end or bend the literal.
    string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${hex}")
    string(FIND "${escaped}" "\\x00" nul)
    if(NOT nul EQUAL -1)
        message(FATAL_ERROR "${INPUT} contains a NUL byte, which would cut the text short")
    endif()
    # 32 bytes to a source line.
    string(REPEAT "." 128 line)
    string(REGEX REPLACE "(${line})" "\\1\"\n    \"" escaped "${escaped}")
    get_filename_component(name "${INPUT}" NAME)
    file(WRITE "${OUTPUT}"
        "// Generated from ${name}; do not edit.\n"
        "extern const char ${SYMBOL}[];\n"
        "const char ${SYMBOL}[] =\n    \"${escaped}\";\n")
    return()
endif()

set(SATZ_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(satz_embed_text source_var symbol file)
    get_filename_component(name ${file} NAME)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp)
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${output} -DSYMBOL=${symbol}
                -P ${SATZ_EMBED_SCRIPT}
        DEPENDS ${file} ${SATZ_EMBED_SCRIPT}
        COMMENT "Embedding ${name}"
        VERBATIM)
    set(${source_var} ${output} PARENT_SCOPE)
endfunction()

# Script mode: turns the file IN into a C++ source OUT defining SYMBOL.
file(READ ${IN} content HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${content}")
file(WRITE ${OUT}
    "// Generated from ${IN}; do not edit.\n"
    "namespace narvel::embedded {\n"
    "extern const char ${SYMBOL}[];\n"
    "extern const unsigned long ${SYMBOL}_size;\n"
    "const char ${SYMBOL}[] = {${bytes} '\\0'};\n"
    "const unsigned long ${SYMBOL}_size = sizeof(${SYMBOL}) - 1;\n"
    "}\n")

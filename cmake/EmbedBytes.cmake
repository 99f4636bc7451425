# cmake -DINPUT=file -DOUTPUT=file.cpp -DFUNCTION=Name -DNAMESPACE=NS -DHEADER=path -P EmbedBytes.cmake
# Writes a C++ source whose NAMESPACE::FUNCTION() answers the bytes of INPUT.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" length)
math(EXPR size "${length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "// Generated from ${INPUT}; do not edit.\n#include \"${HEADER}\"\n\nnamespace ${NAMESPACE} {\nnamespace {\nconst std::uint8_t kBytes[${size}] = {\n${bytes}\n};\n}  // namespace\n\nstd::span<const std::uint8_t> ${FUNCTION}() { return kBytes; }\n\n}  // namespace ${NAMESPACE}\n")

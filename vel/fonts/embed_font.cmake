# Writes a C++ source that holds one font file as a byte array.
# cmake -DINPUT=file.ttf -DOUTPUT=file.cpp -DNAME=symbol -P embed_font.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
if(digits EQUAL 0)
  message(FATAL_ERROR "empty font file: ${INPUT}")
endif()
# 32 bytes to a line.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
math(EXPR size "${digits} / 2")
get_filename_component(source "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${source} at build time.
#include \"vel/fonts/font_data.h\"

namespace vel::fonts {
namespace {
const unsigned char bytes[${size}] = {
${bytes}
};
}  // namespace
const FontData ${NAME} = {bytes, sizeof bytes};
}  // namespace vel::fonts
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")

# SPDX-License-Identifier: MIT
# Turns a binary file into a C++ source holding its bytes, so the program carries it inside.
file(READ ${INPUT} bytes HEX)
string(LENGTH "${bytes}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${bytes}")
file(WRITE ${OUTPUT}
  "#include <cstddef>\nextern const unsigned char ${SYMBOL}[] = {${body}};\nextern const std::size_t ${SYMBOL}Size = ${size};\n")

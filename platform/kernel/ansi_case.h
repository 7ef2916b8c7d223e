// Letter case in the ANSI code page (Windows-1252), byte by byte.
#pragma once

namespace kernel {

unsigned char ansiToUpper(unsigned char c);
unsigned char ansiToLower(unsigned char c);

}  // namespace kernel

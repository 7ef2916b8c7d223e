// Directories are stored lower-cased in the letters A to Z only: other bytes,
// accented letters included, keep their case.
#pragma once

#include "platform/win.h"

void lowerAsciiLetters(LPSTR text);

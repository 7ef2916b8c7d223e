// The photographs the imaging benchmarks decode, made once a run: a gradient
// photo with a fine grain, so that it compresses like a photograph.
#pragma once

#include <string>

// JPEG at quality 90.
const std::string& photoJpeg(int width, int height);
// 8-bit red-green-blue PNG.
const std::string& photoPng(int width, int height);

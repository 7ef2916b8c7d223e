// A sealed drive C: in a temporary folder for the fuzz targets: each input is
// written to a file there and handed to the libraries by its DOS path.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz_drive {

// Writes the input as C:\INPUT.<extension> and returns that DOS path. The
// drive is made, and the kernel pointed at it, on the first call.
const char* writeInput(const std::uint8_t* data, std::size_t size, const char* extension);

// Aborts, so that libFuzzer keeps the input, when a global block or a file
// outlived the run.
void expectNothingLeft();

}  // namespace fuzz_drive

// The system's settings that SystemParametersInfo reads and changes.
#pragma once

namespace user {

void clearSystemParameters();

}  // namespace user

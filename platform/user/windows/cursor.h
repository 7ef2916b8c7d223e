// The pointer's shape and visibility.
#pragma once

namespace user {

void clearCursor();

}  // namespace user

// The default look of the non-client area: borders, dialog frames, the
// caption with its title and system-menu box, and the scroll bars' place.
#pragma once

#include "platform/types.h"

namespace user {

void paintFrame(HWND window);

}  // namespace user

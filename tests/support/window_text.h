// What a window shows as its text: a caption, or a control's contents.
#pragma once

#include <string>

#include "platform/win.h"

namespace testing_support {

std::string windowText(HWND window);

}  // namespace testing_support

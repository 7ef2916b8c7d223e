// Composes the visible top-level windows' surfaces, bottom to top over the
// desktop, into the screen frame and presents what changed.
#pragma once

#include <memory>

#include "platform/gdi/surface.h"
#include "platform/types.h"

namespace user {

SIZE screenSize();  // the backend's, or a fallback without one
// The area must be composed again (a window appeared, went or moved).
void damageScreen(const RECT& screenArea);
void composeAndPresent();
// What GetDC(0) draws into: the screen's background under every window.
std::shared_ptr<gdi::Surface> desktopSurface();
void resetCompositor();

}  // namespace user
